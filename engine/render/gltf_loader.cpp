/*
 * Reads a glTF file through tinygltf and flattens its triangle primitives into one Mesh. load_gltf
 * parses the file, then append_primitive copies each primitive's vertices and indices onto the end
 * of the shared arrays, reading them through AccessorReader, which checks the file's offsets
 * before any byte is touched. The first malformed primitive ends the load, and the half-filled
 * mesh is dropped with it. Normals and bounds come last, since they need the finished arrays.
 * Vertices stay in their mesh's own space; node placements are not applied.
 */
#include "engine/render/gltf_loader.h"

#include <cstring>
#include <optional>

#include <tiny_gltf.h>

namespace engine {

namespace {

// Images are the texture loader's business; the mesh loader accepts them unread.
bool skip_image(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // Reporting success lets the parse go on; false would make the whole file fail over an image
    // that the mesh does not need.
    return true;
}

// The bytes of element i of an accessor, or null when the file's numbers point outside its buffer.
class AccessorReader {
public:
    // Each early return leaves data_ null, so ok() is the one test of success. count() may already
    // be set by then, so it means something only once ok() holds.
    AccessorReader(const tinygltf::Model& model, int accessor_index) {
        if (accessor_index < 0 || accessor_index >= static_cast<int>(model.accessors.size())) return;
        const auto& acc = model.accessors[accessor_index];
        if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size())) return;
        const auto& view = model.bufferViews[acc.bufferView];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return;
        const auto& buffer = model.buffers[view.buffer].data;
        const int   components = tinygltf::GetNumComponentsInType(acc.type);
        const int   comp_size  = tinygltf::GetComponentSizeInBytes(acc.componentType);
        if (components <= 0 || comp_size <= 0) return;
        element_size_ = static_cast<std::size_t>(components) * comp_size;
        // A stride of zero means tightly packed elements: three floats then step by 12 bytes.
        stride_       = view.byteStride ? view.byteStride : element_size_;
        count_        = acc.count;
        begin_        = view.byteOffset + acc.byteOffset;
        const std::size_t view_end = view.byteOffset + view.byteLength;
        if (view_end > buffer.size() || stride_ < element_size_) return;
        // The last element needs its own bytes but not a full stride: three 12-byte elements at
        // stride 16 end at 2 * 16 + 12 = 44, not 48.
        if (count_ > 0 && begin_ + (count_ - 1) * stride_ + element_size_ > view_end) return;
        data_           = buffer.data();
        component_type_ = acc.componentType;
        components_     = components;
    }
    bool        ok() const { return data_ != nullptr; }
    std::size_t count() const { return count_; }
    int         components() const { return components_; }
    int         component_type() const { return component_type_; }

    float component_float(std::size_t i, int c) const {
        float v = 0;
        // Copied rather than cast, because nothing makes the file's bytes aligned for a float.
        std::memcpy(&v, at(i) + c * sizeof(float), sizeof(float));
        return v;
    }
    std::uint32_t index(std::size_t i) const {
        const unsigned char* p = at(i);
        switch (component_type_) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, sizeof v);
                return v;
            }
            default: {
                std::uint32_t v;
                std::memcpy(&v, p, sizeof v);
                return v;
            }
        }
    }

private:
    // Does no range check of its own; callers keep i below count() on a reader that is ok().
    const unsigned char* at(std::size_t i) const { return data_ + begin_ + i * stride_; }

    const unsigned char* data_ = nullptr;
    std::size_t          begin_ = 0, stride_ = 0, element_size_ = 0, count_ = 0;
    int                  component_type_ = 0, components_ = 0;
};

std::optional<AccessorReader> float_attribute(const tinygltf::Model& model, const tinygltf::Primitive& prim,
                                              const char* name, int components) {
    auto it = prim.attributes.find(name);
    if (it == prim.attributes.end()) return std::nullopt;
    AccessorReader r(model, it->second);
    // The match is exact, so uvs stored as normalised integers count as absent and the vertices
    // keep their default uv. For POSITION the same result makes the primitive fail.
    if (!r.ok() || r.components() != components || r.component_type() != TINYGLTF_COMPONENT_TYPE_FLOAT)
        return std::nullopt;
    return r;
}

// Appends one triangle primitive to the mesh; false with `error` set when it is malformed.
bool append_primitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, Mesh& mesh, bool& has_normals,
                      std::string& error) {
    auto positions = float_attribute(model, prim, "POSITION", 3);
    if (!positions) {
        error = "a primitive has no readable POSITION attribute";
        return false;
    }
    auto normals = float_attribute(model, prim, "NORMAL", 3);
    auto uvs     = float_attribute(model, prim, "TEXCOORD_0", 2);
    // The attributes are read in step with the positions, so a shorter one would be read past its
    // end.
    if ((normals && normals->count() != positions->count()) || (uvs && uvs->count() != positions->count())) {
        error = "a primitive's attributes differ in length";
        return false;
    }
    // One primitive without normals clears the flag for the whole mesh, and the normals loaded
    // from the others are then recalculated as well.
    if (!normals) has_normals = false;

    // The file's indices count from the primitive's own first vertex. With 24 vertices already in
    // the mesh, its index 5 becomes 29.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (std::size_t i = 0; i < positions->count(); ++i) {
        Vertex v;
        v.position = {positions->component_float(i, 0), positions->component_float(i, 1), positions->component_float(i, 2)};
        if (normals) v.normal = {normals->component_float(i, 0), normals->component_float(i, 1), normals->component_float(i, 2)};
        if (uvs) v.uv = {uvs->component_float(i, 0), uvs->component_float(i, 1)};
        mesh.vertices.push_back(v);
    }
    if (prim.indices >= 0) {
        AccessorReader indices(model, prim.indices);
        if (!indices.ok() || indices.components() != 1) {
            error = "a primitive's indices cannot be read";
            return false;
        }
        for (std::size_t i = 0; i < indices.count(); ++i) {
            const std::uint32_t index = indices.index(i);
            // Compared before base is added, against this primitive alone; a check on the merged
            // array could let an index reach another primitive's vertices.
            if (index >= positions->count()) {
                error = "an index points past the primitive's vertices";
                return false;
            }
            mesh.indices.push_back(base + index);
        }
    } else {
        // Without an index list the vertices are taken in file order, three to a triangle.
        for (std::size_t i = 0; i < positions->count(); ++i) mesh.indices.push_back(base + static_cast<std::uint32_t>(i));
    }
    // This counts the whole mesh, but the earlier primitives each passed the same test, so a
    // remainder can come only from this one.
    if (mesh.indices.size() % 3 != 0) {
        error = "a triangle primitive's index count is not a multiple of 3";
        return false;
    }
    return true;
}

}  // namespace

MeshLoad load_gltf(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code form turns a file system failure into the returned error instead of an
    // exception.
    if (!std::filesystem::is_regular_file(path, ec)) return {nullptr, "no glTF file at " + path.string()};

    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(skip_image, nullptr);
    tinygltf::Model model;
    std::string     err, warn;
    const bool binary = path.extension() == ".glb";
    const bool loaded = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path.string())
                               : loader.LoadASCIIFromFile(&model, &err, &warn, path.string());
    if (!loaded) return {nullptr, "cannot read glTF " + path.string() + ": " + (err.empty() ? "unknown error" : err)};

    auto mesh  = std::make_shared<Mesh>();
    mesh->name = path.stem().string();
    bool        has_normals = true;
    std::string error;
    for (const auto& m : model.meshes)
        for (const auto& prim : m.primitives) {
            // A mode of -1 means the file gave none, which is read as triangles. Points, lines,
            // strips and fans are passed over without an error.
            if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES) continue;
            if (!append_primitive(model, prim, *mesh, has_normals, error))
                return {nullptr, "bad glTF " + path.string() + ": " + error};
        }
    if (mesh->vertices.empty()) return {nullptr, "glTF " + path.string() + " holds no triangles"};
    if (!has_normals) mesh->recalculate_normals();
    mesh->recalculate_bounds();
    return {mesh, {}};
}

}  // namespace engine
