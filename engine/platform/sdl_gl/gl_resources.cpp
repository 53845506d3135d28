/*
 * Keeps GPU copies of meshes, textures and render targets in maps keyed by the asset's address. A
 * request finds or creates the entry, compares it with the asset and uploads again when they
 * differ. Since an address can be reused, an entry also holds a weak pointer, which tells whether
 * it still belongs to the asset asked for. One instance buffer is shared by the mesh vertex arrays
 * and refilled before an instanced draw. Pointers handed out point into the maps, so they must not
 * be kept across collect().
 */
#include "engine/platform/sdl_gl/gl_resources.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"

namespace engine::gl {

namespace {

// Erasing an entry destroys its handles, which delete the OpenGL objects.
template <class Map>
void drop_expired(Map& map) {
    std::erase_if(map, [](const auto& entry) { return entry.second.source.expired(); });
}

void upload_mesh(GpuMesh& gpu, const Mesh& mesh, GLuint instance_buffer) {
    // A later upload keeps the same three objects and replaces just their contents and layout.
    if (!gpu.vao) {
        gpu.vao      = make_vertex_array();
        gpu.vertices = make_buffer();
        gpu.indices  = make_buffer();
    }
    // The vertex array must be bound first, because it records the index buffer binding and the
    // attribute layout set below.
    glBindVertexArray(gpu.vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // An attribute takes the buffer bound at the time of its glVertexAttribPointer call, so the
    // attributes from here on read the instance buffer. They stay valid when that buffer is
    // refilled, since its name does not change.
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer);
    const GLuint first = Resources::kFirstInstanceAttribute;
    // A matrix attribute takes one location per column: column 1 of the model is location 4, 16
    // bytes into the matrix. The divisor of 1 steps to the next value once per instance instead of
    // once per vertex.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(first + column);
        glVertexAttribPointer(first + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, model) + column * 4 * sizeof(float)));
        glVertexAttribDivisor(first + column, 1);
    }
    for (GLuint column = 0; column < 3; ++column) {
        glEnableVertexAttribArray(first + 4 + column);
        glVertexAttribPointer(first + 4 + column, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, normal) + column * 3 * sizeof(float)));
        glVertexAttribDivisor(first + 4 + column, 1);
    }
    glEnableVertexAttribArray(first + 7);
    glVertexAttribPointer(first + 7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, colour)));
    glVertexAttribDivisor(first + 7, 1);
    glBindVertexArray(0);
    // These counts are what mesh() compares to find out whether the data was replaced.
    gpu.index_count  = static_cast<GLsizei>(mesh.indices.size());
    gpu.vertex_count = mesh.vertices.size();
}

}  // namespace

// The clamps to the last row and column let a side of 1 pixel be read twice. An odd side loses its
// last line: 5 × 3 becomes 2 × 1, from columns 0 to 3 and rows 0 and 1. Adding 2 before dividing
// by 4 rounds: a sum of 7 gives 2 rather than 1.
std::vector<std::uint8_t> halve_rgba(const std::uint8_t* pixels, int width, int height) {
    const int half_w = std::max(width / 2, 1), half_h = std::max(height / 2, 1);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(half_w) * half_h * 4);
    auto at = [&](int x, int y, int c) { return unsigned(pixels[(static_cast<std::size_t>(y) * width + x) * 4 + c]); };
    for (int y = 0; y < half_h; ++y) {
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < half_w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < 4; ++c)
                out[(static_cast<std::size_t>(y) * half_w + x) * 4 + c] =
                    static_cast<std::uint8_t>((at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
        }
    }
    return out;
}

// Leaves the texture bound, which target() relies on to change its wrapping afterwards. Null
// pixels reserve the storage without filling it.
void upload_rgba(GLuint texture, int width, int height, const void* pixels, bool mipmaps, bool same_size) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    auto level_image = [&](int level, int w, int h, const void* data) {
        if (same_size) glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, data);
        else glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    };
    level_image(0, width, height, pixels);
    if (!same_size) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // A mipmap filter on a texture without its smaller levels would make it incomplete, so it
        // is chosen only when the levels follow below.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps && pixels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    }
    if (!mipmaps || !pixels) return;
    // The smaller pictures from our own box filter: the driver's mipmap pass is a chain of draws
    // (in the software driver, several milliseconds for a 256 × 256 picture that changes every frame).
    std::vector<std::uint8_t> level(static_cast<const std::uint8_t*>(pixels),
                                    static_cast<const std::uint8_t*>(pixels) + static_cast<std::size_t>(width) * height * 4);
    // Goes on until both sides are 1, as a full mipmap chain requires: 8 × 2 gives 4 × 1, 2 × 1
    // and 1 × 1 as levels 1 to 3.
    for (int n = 1, w = width, h = height; w > 1 || h > 1; ++n) {
        level = halve_rgba(level.data(), w, h);
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        level_image(n, w, h, level.data());
    }
}

Resources::Resources() : white_(make_texture()), instances_(make_buffer()) {
    const unsigned char white[4] = {255, 255, 255, 255};
    upload_rgba(white_.id(), 1, 1, white, false);
}

const GpuMesh* Resources::mesh(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices.empty() || !mesh->valid()) return nullptr;
    // A first request creates an empty entry here; its weak pointer locks to null, so it counts as
    // stale and is uploaded.
    GpuMesh& gpu = meshes_[mesh.get()];
    // A new asset at a reused address, or a mesh whose data was replaced, uploads again.
    const bool stale = gpu.source.lock() != mesh || gpu.vertex_count != mesh->vertices.size() ||
                       gpu.index_count != static_cast<GLsizei>(mesh->indices.size());
    if (stale) {
        gpu.source = mesh;
        upload_mesh(gpu, *mesh, instances_.id());
    }
    return &gpu;
}

GLuint Resources::texture(const std::shared_ptr<Texture>& texture) {
    // A picture with fewer bytes than its size claims also gets the white texture, as the upload
    // would read past its end.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() < static_cast<std::size_t>(texture->width) * texture->height * 4)
        return white_.id();
    GpuTexture& gpu = textures_[texture.get()];
    if (gpu.source.lock() != texture || gpu.width != texture->width || gpu.height != texture->height ||
        gpu.revision != texture->revision) {
        if (!gpu.texture) gpu.texture = make_texture();
        // A repainted picture of the same size goes into the storage it already has.
        const bool same_size = gpu.source.lock() == texture && gpu.width == texture->width && gpu.height == texture->height;
        // The fields change only after same_size was worked out from their old values.
        gpu.source   = texture;
        gpu.revision = texture->revision;
        gpu.width  = texture->width;
        gpu.height = texture->height;
        upload_rgba(gpu.texture.id(), texture->width, texture->height, texture->pixels.data(), true, same_size);
    }
    return gpu.texture.id();
}

// The attributes of the vertex arrays already point at this buffer, so a draw needs nothing more
// than the new contents.
void Resources::upload_instances(const Instance* data, std::size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    // A fresh store each time, so a draw still reading the previous contents is not waited for.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), data, GL_STREAM_DRAW);
}

GpuTarget* Resources::target(const std::shared_ptr<RenderTexture>& target) {
    if (!target || target->width <= 0 || target->height <= 0) return nullptr;
    GpuTarget& gpu = targets_[target.get()];
    if (gpu.source.lock() == target && gpu.width == target->width && gpu.height == target->height) return &gpu;
    gpu.source      = target;
    gpu.width       = target->width;
    gpu.height      = target->height;
    // Assigning a new handle deletes the object it held, so a resized target releases its old
    // storage here.
    gpu.framebuffer = make_framebuffer();
    gpu.colour      = make_texture();
    gpu.depth       = make_renderbuffer();
    upload_rgba(gpu.colour.id(), gpu.width, gpu.height, nullptr, false);
    // The upload above set repeating; a rendered picture must not bleed in from its opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, gpu.width, gpu.height);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.colour.id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth.id());
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        log_error("Render texture '" + target->name + "' cannot be drawn into; its camera is skipped");
        // This also deletes the objects made above and ends the life of `gpu`; a later call starts
        // afresh.
        targets_.erase(target.get());
        return nullptr;
    }
    return &gpu;
}

// Searches by name through the targets made so far. Unnamed targets cannot be found, and expired
// ones are passed over.
GLuint Resources::target_texture(const std::string& name) const {
    if (name.empty()) return 0;
    for (const auto& [key, gpu] : targets_)
        if (auto source = gpu.source.lock(); source && source->name == name) return gpu.colour.id();
    return 0;
}

void Resources::collect() {
    drop_expired(meshes_);
    drop_expired(textures_);
    drop_expired(targets_);
}

}  // namespace engine::gl
