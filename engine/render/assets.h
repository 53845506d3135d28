#pragma once
// The run's shared assets by name: materials, textures and meshes (audio clips are the mixer's).
// Scenes that ask for the same name get the same object, so a material changed in one scene shows
// in the next. release_unused() drops the textures and meshes that nothing outside this table holds;
// materials stay for the whole run, since they carry what the player chose (paint, skins).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset_table.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

class Assets : public FrameSystem {
public:
    // The named material, made empty (standard shader) on first use.
    std::shared_ptr<Material> material(const std::string& name);
    bool                      has_material(const std::string& name) const { return materials_.contains(name); }
    std::size_t               material_count() const { return materials_.size(); }

    std::shared_ptr<Texture> add_texture(std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> texture(const std::string& name) const { return textures_.get(name); }
    // A PNG file, loaded once and kept under its path; empty with an error logged when it fails.
    std::shared_ptr<Texture> load_texture(const std::filesystem::path& path);

    std::shared_ptr<Mesh> add_mesh(std::shared_ptr<Mesh> mesh);
    std::shared_ptr<Mesh> mesh(const std::string& name) const { return meshes_.get(name); }
    // The shared copy of a built-in primitive, made on first use.
    std::shared_ptr<Mesh> primitive(PrimitiveShape shape);
    // A glTF file, loaded once and kept under its path; empty with an error logged when it fails.
    std::shared_ptr<Mesh> load_mesh(const std::filesystem::path& path);

    // Drops unused textures and meshes; returns how many went.
    std::size_t release_unused();
    std::size_t texture_count() const { return textures_.size(); }
    std::size_t mesh_count() const { return meshes_.size(); }

    void release_unused_assets() override { release_unused(); }

private:
    AssetTable<Material>  materials_;
    AssetTable<Texture>   textures_;
    AssetTable<Mesh>      meshes_;
};

// The current app run's assets; installed on first use when setup has not done it.
Assets& assets();

}  // namespace engine
