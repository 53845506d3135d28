#pragma once
// Draws the render world with OpenGL: every live camera in depth order (cameras with a target
// texture into it, the others into their viewport of the screen), the sky, lit and textured
// meshes with shared materials, blob shadows under small shadow casters and a distance fog.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/sdl_gl/gl_program.h"
#include "engine/platform/sdl_gl/gl_resources.h"
#include "engine/platform/sdl_gl/round_detail.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "engine/ui/ui_system.h"

namespace engine::gl {

struct FogSettings {
    float start = 90;    // world units from the camera where the fog begins
    float end   = 450;   // where it hides everything
};

struct SceneCounters {
    int cameras   = 0;
    int draws     = 0;
    int culled    = 0;
    int shadows   = 0;
    int instances = 0;   // copies drawn by the instanced draws
    long long triangles = 0;
};

// How the screen camera covering most of the screen sees the world (the later one of equal
// cover), for the world canvases; nothing when no camera draws to the screen.
std::optional<WorldView> screen_view(RenderWorld& world, int screen_width, int screen_height);

class SceneDrawing {
public:
    SceneDrawing();

    bool ok() const { return surface_.ok() && plain_surface_.ok() && sky_.ok() && sky_panorama_.ok() && blob_.ok() && stretch_.ok(); }
    // Draws every camera; the screen is width × height pixels. Without a camera the screen is
    // cleared to the sky's horizon colour.
    void draw(RenderWorld& world, int screen_width, int screen_height, unsigned long long frame);
    // The screen cameras' share of the screen's pixels along each side, from 0.25 to 1 (1, the
    // default: every pixel). Below 1 they draw into a smaller picture that is then stretched over
    // the screen, for a software or slow GPU that pays for every pixel it shades.
    void  set_world_scale(float scale);
    float world_scale() const { return world_scale_; }

    FogSettings          fog;
    Resources&           resources() { return resources_; }
    const SceneCounters& counters() const { return counters_; }

private:
    struct Lighting {
        Vec3 direction{0.3f, -0.8f, 0.5f};
        Vec3 colour{1, 1, 1};
        Vec3 ambient{0.35f, 0.37f, 0.42f};
    };
    struct View {
        Mat4 view_projection;
        Mat4 rotation_projection;  // without the camera's position: the sky's rays
        Vec3 eye;
        float far_plane = 1000;
        float pixels_per_unit = 0;   // on screen, of a length across the view at distance 1
        bool  orthographic = false;  // sizes on screen then do not shrink with distance
    };
    // How many pixels a world unit spans on screen at the nearest point of the sphere at `centre`.
    static float pixels_per_unit_at(const View& view, const Vec3& centre, float radius);

    void draw_camera(RenderWorld& world, Camera& camera, int screen_width, int screen_height, bool first_on_screen,
                     unsigned long long frame);
    // Where the screen cameras draw this frame: the screen, or the smaller world picture.
    GLuint screen_framebuffer(int screen_width, int screen_height, int& width, int& height);
    void   stretch_world_picture(int screen_width, int screen_height);
    void draw_sky(const Material* sky, const View& view);
    // One pass: the opaque materials, or the blended ones far to near.
    void draw_renderers(RenderWorld& world, const View& view, const Lighting& light, const Vec3& fog_colour, bool blended);
    void draw_shadows(RenderWorld& world, const View& view);
    void draw_run(std::size_t first, std::size_t last);
    static Lighting lighting_of(RenderWorld& world);

    // A surface program with its uniforms' locations, found once.
    struct Surface {
        Program* program = nullptr;
        GLint    view_projection = -1, light_direction = -1, light_colour = -1, ambient = -1, camera = -1,
                 fog_colour = -1, fog_range = -1, texture = -1, lit = -1;
        void find_locations();
    };
    // What the drawing needs of a material, read once a frame (its properties are named).
    struct Look {
        unsigned long long frame = 0;
        Vec4               colour{1};
        GLuint             texture = 0;     // 0: untextured, drawn by the plain program
        bool               lit = true, sky = false, transparent = false;
    };
    const Look& look_of(const Material& material);

    Program       surface_;        // textured materials
    Program       plain_surface_;  // untextured ones: no texture fetch per fragment
    Surface       textured_, plain_;
    const Surface* bound_ = nullptr;
    int            bound_lit_     = -1;   // u_lit of the bound program, -1 unknown
    GLuint         bound_texture_ = 0;
    std::unordered_map<const Material*, Look> looks_;
    unsigned long long draw_count_ = 0;
    Program       sky_;
    Program       sky_panorama_;
    Program       blob_;
    Program       stretch_;   // the world picture over the screen
    VertexArray   empty_vao_;
    std::shared_ptr<Mesh> blob_shape_;   // the blob shadow's polygon
    Resources     resources_;
    RoundDetail   round_detail_;
    SceneCounters counters_;
    float         world_scale_ = 1;
    std::shared_ptr<RenderTexture> world_picture_;   // the screen cameras' picture below scale 1
    GLuint        screen_framebuffer_ = 0;

    struct Item {
        const GpuMesh*  mesh;
        const Look*     look;
        float           depth;   // squared distance from the eye
        float           floor_top;   // a wide flat slab (ground, road, pavement): its top; else -infinity
        Mat4            model;
    };
    // One instanced draw: items [first, last) share a material and a mesh.
    struct Run {
        std::size_t first, last;
    };
    void order_opaque_runs();
    static bool same_draw(const Item& a, const Item& b);

    std::vector<Item>     items_;       // kept between frames to spare allocations
    std::vector<Run>      runs_;
    std::vector<Instance> instances_;
};

// Sky colours of a sky material: the zenith is its "_Color"; the horizon is a paler mix.
Vec3 sky_zenith(const Material* sky);
Vec3 sky_horizon(const Material* sky);

}  // namespace engine::gl
