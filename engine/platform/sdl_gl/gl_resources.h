#pragma once
// The GPU copies of the drawing model's assets: meshes (vertex array with vertex and index
// buffers), textures and render targets, uploaded on first use and kept while the asset lives.
// An entry whose asset has gone (its weak pointer expired) is dropped by collect().
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/sdl_gl/gl_objects.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace engine::gl {

struct GpuMesh {
    VertexArray         vao;
    Buffer              vertices;
    Buffer              indices;
    GLsizei             index_count  = 0;
    std::size_t         vertex_count = 0;
    std::weak_ptr<Mesh> source;
};

struct GpuTexture {
    TextureId              texture;
    int                    width = 0, height = 0;
    std::uint64_t          revision = 0;
    std::weak_ptr<Texture> source;
};

struct GpuTarget {
    Framebuffer                  framebuffer;
    TextureId                    colour;
    Renderbuffer                 depth;
    int                          width = 0, height = 0;
    std::weak_ptr<RenderTexture> source;
};

// What each drawn copy of a mesh carries: its model matrix and the inverse transpose for normals.
struct Instance {
    float model[16];
    float normal[9];
    float colour[4];   // the material's colour, so that materials differing only in it share a draw
};

class Resources {
public:
    static constexpr GLuint kFirstInstanceAttribute = 3;   // 3-6 the model, 7-9 the normal matrix, 10 the colour

    Resources();

    // The shared buffer of per-instance data, wired into every mesh's vertex array.
    GLuint instance_buffer() const { return instances_.id(); }
    // Replaces the instance buffer's contents with `count` instances.
    void   upload_instances(const Instance* data, std::size_t count);

    // Null for an empty or invalid mesh.
    const GpuMesh* mesh(const std::shared_ptr<Mesh>& mesh);
    // The texture, or a white one for none.
    GLuint texture(const std::shared_ptr<Texture>& texture);
    GLuint white() const { return white_.id(); }
    // The framebuffer of a render target, remade when its size changes.
    GpuTarget* target(const std::shared_ptr<RenderTexture>& target);
    // The colour texture of a render target drawn under this name, or 0.
    GLuint target_texture(const std::string& name) const;
    void   collect();

    std::size_t mesh_count() const { return meshes_.size(); }
    std::size_t texture_count() const { return textures_.size(); }

private:
    std::unordered_map<const Mesh*, GpuMesh>          meshes_;
    std::unordered_map<const Texture*, GpuTexture>    textures_;
    std::unordered_map<const RenderTexture*, GpuTarget> targets_;
    TextureId                                         white_;
    Buffer                                            instances_;
};

// Uploads RGBA8 pixels (rows from the top) into a made texture, with its smaller pictures when
// `mipmaps`; `same_size` writes into the storage of an earlier upload of that size.
void upload_rgba(GLuint texture, int width, int height, const void* pixels, bool mipmaps, bool same_size = false);
// The next smaller picture of RGBA8 pixels: half the size (at least 1), each pixel the rounded
// mean of the 2 × 2 it covers.
std::vector<std::uint8_t> halve_rgba(const std::uint8_t* pixels, int width, int height);

}  // namespace engine::gl
