/*
 * Hands out shared materials, textures and meshes from caches. A lookup that misses makes or loads
 * the object and stores it under its key: the path for files, the object's own name for added
 * ones. A failed load is logged and gives null without storing anything, so the next request tries
 * the file again.
 */
#include "engine/render/assets.h"

#include "engine/core/log.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/render_world.h"

namespace engine {

std::shared_ptr<Material> Assets::material(const std::string& name) {
    if (auto m = materials_.get(name)) return m;
    return materials_.put(name, std::make_shared<Material>(name));
}

std::shared_ptr<Texture> Assets::add_texture(std::shared_ptr<Texture> texture) {
    return texture ? textures_.put(texture->name, texture) : nullptr;
}

std::shared_ptr<Texture> Assets::load_texture(const std::filesystem::path& path) {
    // The key is the path's text as given, so "a.png" and "./a.png" are separate entries.
    if (auto t = textures_.get(path.string())) return t;
    TextureLoad load = Texture::load_png(path);
    if (!load) {
        log_error("Texture not loaded: " + load.error);
        return nullptr;
    }
    return textures_.put(path.string(), load.texture);
}

std::shared_ptr<Mesh> Assets::add_mesh(std::shared_ptr<Mesh> mesh) { return mesh ? meshes_.put(mesh->name, mesh) : nullptr; }

std::shared_ptr<Mesh> Assets::primitive(PrimitiveShape shape) {
    const std::string key = std::string("primitive:") + shape_name(shape);
    if (auto m = meshes_.get(key)) return m;
    return meshes_.put(key, Mesh::primitive(shape));
}

std::shared_ptr<Mesh> Assets::load_mesh(const std::filesystem::path& path) {
    if (auto m = meshes_.get(path.string())) return m;
    MeshLoad load = load_gltf(path);
    if (!load) {
        log_error("Mesh not loaded: " + load.error);
        return nullptr;
    }
    return meshes_.put(path.string(), load.mesh);
}

// Materials are not dropped here.
std::size_t Assets::release_unused() {
    return meshes_.drop_unused() + textures_.drop_unused();
}

Assets& assets() {
    Engine& e = Engine::current();
    // install_render must register the Assets service, since the next line dereferences it.
    if (!e.service<Assets>()) install_render(e);
    return *e.service<Assets>();
}

}  // namespace engine
