#pragma once
// Loads the triangles of a glTF file (.gltf with its buffers, or .glb) into one mesh: every
// triangle primitive of every mesh, with positions, normals (computed when absent) and the first
// uv set. Images are not read here. A missing, unreadable or malformed file gives an error.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/mesh.h"

namespace engine {

struct MeshLoad {
    std::shared_ptr<Mesh> mesh;
    std::string           error;
    explicit operator bool() const { return mesh != nullptr; }
};

MeshLoad load_gltf(const std::filesystem::path& path);

}  // namespace engine
