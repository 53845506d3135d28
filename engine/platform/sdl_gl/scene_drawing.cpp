/*
 * Draws the world for its cameras, either straight into the window or into a smaller picture that
 * is then stretched over it. For one camera, draw_camera() clears, draws the opaque bodies, the
 * sky and the blob shadows, and then the blended bodies. The renderers become items, sorted and
 * cut into runs that share mesh, texture and lighting, so that a run is one instanced draw. The
 * item, run and instance lists are members refilled on each pass, and the bound_ fields mirror the
 * OpenGL state, so passes cannot be nested. Passes put back the depth writes, blending and culling
 * they change.
 */
#include "engine/platform/sdl_gl/scene_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/platform/sdl_gl/scene_shaders.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace engine::gl {

namespace {

constexpr float kBlobMaxFootprint = 8;     // wider bodies (buildings, the ground) cast no blob
constexpr float kBlobStrength     = 0.5f;
constexpr float kBlobSpread       = 2.0f;    // the disc reaches past the body's footprint
constexpr Vec3  kDefaultZenith{0.32f, 0.52f, 0.85f};
constexpr Vec3  kGround{0.30f, 0.29f, 0.27f};

using Planes = std::array<Vec4, 6>;

// The six clip planes of a view-projection (OpenGL clip space), normalised.
Planes frustum_planes(const Mat4& m) {
    // The matrix is indexed by column first, so these gather its rows. A point is inside when -w
    // <= x <= w, and likewise for y and z; row 3 plus row 0 is the plane for -w <= x.
    const Vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    Planes planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // With a normal of length one, the plane equation gives a distance in world units, which
    // sphere_visible() compares with a radius. The lower bound avoids a division by zero.
    for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-6f);
    return planes;
}

// False only when the sphere lies wholly behind one plane. A sphere near a corner of the view may
// pass though it is outside, which costs a draw but loses no body.
bool sphere_visible(const Planes& planes, const Vec3& centre, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

// A body whose bounds are this many times wider than high, and wider than a blob's footprint,
// is a floor (ground, road, pavement, lawn): everything else stands on it.
constexpr float kFloorFlatness = 20;

// The top of a wide flat slab in world space, or -infinity for any other body.
float floor_top(const Mat4& model, const Bounds& b) {
    const Vec3 half = b.size() * 0.5f;
    // Half extents of the placed box: the absolute model axes scaled by the local half size.
    const Vec3 extent = glm::abs(Vec3(model[0])) * half.x + glm::abs(Vec3(model[1])) * half.y + glm::abs(Vec3(model[2])) * half.z;
    // Half of the narrower side: a slab of 20 × 0.2 × 20 has half extents 10, 0.1 and 10. As 10 is
    // above 4 and 0.1 × 20 = 2 is not above 10, it is a floor, with its top 0.1 above its centre.
    const float width = std::min(extent.x, extent.z);
    if (width <= kBlobMaxFootprint * 0.5f || extent.y * kFloorFlatness > width) return -std::numeric_limits<float>::infinity();
    return Vec3(model * Vec4(b.center(), 1)).y + extent.y;
}

constexpr int kBlobSides = 16;

// The blob's shape: a polygon on XY around the circle of radius 0.5 (so that it covers the whole
// disc), uv 0..1 across the circle's square as on a quad.
std::shared_ptr<Mesh> blob_polygon() {
    auto mesh  = std::make_shared<Mesh>();
    mesh->name = "blob polygon";
    // Puts the middle of the polygon's edges, not its corners, at radius 0.5; with 16 sides the
    // corners lie at about 0.51.
    const float corner = 0.5f / std::cos(std::numbers::pi_v<float> / kBlobSides);
    mesh->vertices.push_back(Vertex{{0, 0, 0}, {0, 0, -1}, {0.5f, 0.5f}});
    for (int i = 0; i < kBlobSides; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.5f) / kBlobSides;
        const Vec3  p{corner * std::cos(angle), corner * std::sin(angle), 0};
        mesh->vertices.push_back(Vertex{p, {0, 0, -1}, {p.x + 0.5f, p.y + 0.5f}});
        // Vertex 0 is the centre, so the rim starts at 1. The remainder closes the fan: after i =
        // 15 the next vertex is 1 again.
        const auto next = static_cast<std::uint32_t>(1 + (i + 1) % kBlobSides);
        mesh->indices.insert(mesh->indices.end(), {0u, static_cast<std::uint32_t>(1 + i), next});
    }
    mesh->recalculate_bounds();
    return mesh;
}

constexpr std::size_t kMaxLooks = 4096;  // forgotten materials' entries are dropped past this

Instance instance_of(const Mat4& model, const Vec4& colour = Vec4(1)) {
    Instance out;
    std::memcpy(out.model, &model[0][0], sizeof(out.model));
    // The inverse transpose keeps normals at right angles to the surface when the axes are scaled
    // differently.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    std::memcpy(out.normal, &normal[0][0], sizeof(out.normal));
    std::memcpy(out.colour, &colour[0], sizeof(out.colour));
    return out;
}

}  // namespace

Vec3 sky_zenith(const Material* sky) { return sky ? Vec3(sky->color(Material::kColour, Vec4(kDefaultZenith, 1))) : kDefaultZenith; }
// Six tenths of the way from the zenith to a pale grey: the default red of 0.32 gives 0.32 × 0.4 +
// 0.92 × 0.6 = 0.68.
Vec3 sky_horizon(const Material* sky) { return glm::mix(sky_zenith(sky), Vec3(0.92f, 0.94f, 0.96f), 0.6f); }

SceneDrawing::SceneDrawing()
    : surface_("surface", shaders::kSurfaceVertex, shaders::surface_fragment(true).c_str()),
      plain_surface_("plain surface", shaders::kSurfaceVertex, shaders::surface_fragment(false).c_str()),
      sky_("sky", shaders::kSkyVertex, shaders::sky_fragment(false).c_str()),
      sky_panorama_("sky panorama", shaders::kSkyVertex, shaders::sky_fragment(true).c_str()),
      blob_("blob shadow", shaders::kBlobVertex, shaders::kBlobFragment),
      stretch_("world picture stretch", shaders::kStretchVertex, shaders::kStretchFragment),
      empty_vao_(make_vertex_array()),
      blob_shape_(blob_polygon()) {
    // Both surfaces point at programs inside this same object, and their locations can be looked
    // up only once the pointers are set.
    textured_.program = &surface_;
    plain_.program    = &plain_surface_;
    textured_.find_locations();
    plain_.find_locations();
}

// The two programs may place the same uniform differently, so each surface keeps its own
// locations. A uniform that a program lacks gets -1, which setting ignores.
void SceneDrawing::Surface::find_locations() {
    Program& p      = *program;
    view_projection = p.location("u_view_projection");
    light_direction = p.location("u_light_direction");
    light_colour    = p.location("u_light_colour");
    ambient         = p.location("u_ambient");
    camera          = p.location("u_camera");
    fog_colour      = p.location("u_fog_colour");
    fog_range       = p.location("u_fog_range");
    texture         = p.location("u_texture");
    lit             = p.location("u_lit");
}

// Blended materials (alpha below one) draw after the opaque ones.
const SceneDrawing::Look& SceneDrawing::look_of(const Material& material) {
    Look& look = looks_[&material];
    // The entry was already refreshed in this draw, so a material shared by many renderers, or
    // seen by several cameras, is read once.
    if (look.frame == draw_count_) return look;
    look.frame       = draw_count_;
    look.colour      = material.color(Material::kColour);
    look.lit         = material.shader != "unlit";
    look.sky         = material.shader == "sky";
    look.transparent = look.colour.a < 0.999f;
    auto texture     = material.main_texture();
    // Zero means no texture and selects the plain program. A texture that cannot be used still
    // gives the white one, which is not zero.
    look.texture     = texture ? resources_.texture(texture) : 0;
    return look;
}

// The first light alone lights the scene, with a negative intensity counted as zero. Without
// lights the defaults of Lighting stand.
SceneDrawing::Lighting SceneDrawing::lighting_of(RenderWorld& world) {
    Lighting out;
    auto lights = world.lights();
    if (lights.empty()) return out;
    const Light& sun = *lights.front();
    out.direction = sun.direction();
    out.colour    = sun.colour * std::max(sun.intensity, 0.0f);
    return out;
}

void SceneDrawing::draw(RenderWorld& world, int screen_width, int screen_height, unsigned long long frame) {
    counters_ = {};
    // Makes the cached looks out of date, so that changes to materials since the last draw are
    // seen.
    ++draw_count_;
    // The items hold pointers to looks and GPU meshes, so clearing and collecting must happen
    // here, before a camera gathers its items.
    if (looks_.size() > kMaxLooks) looks_.clear();
    resources_.collect();
    int world_width = screen_width, world_height = screen_height;
    screen_framebuffer_ = screen_framebuffer(screen_width, screen_height, world_width, world_height);
    glBindFramebuffer(GL_FRAMEBUFFER, screen_framebuffer_);
    glViewport(0, 0, world_width, world_height);
    // The scissor rectangle limits glClear as well, and a leftover one would leave part of the
    // picture uncleared.
    glDisable(GL_SCISSOR_TEST);
    auto sky = world.sky_material();
    const Vec3 horizon = sky_horizon(sky.get());
    // A darkened horizon fills the places that no camera covers.
    glClearColor(horizon.r * 0.4f, horizon.g * 0.4f, horizon.b * 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    bool first_on_screen = true;
    for (Camera* camera : world.cameras()) {
        draw_camera(world, *camera, world_width, world_height, first_on_screen, frame);
        // Cameras that draw into a texture leave the screen as it was, so they do not use up the
        // first place.
        if (!camera->target) first_on_screen = false;
    }
    if (screen_framebuffer_) stretch_world_picture(screen_width, screen_height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen_width, screen_height);
    glDisable(GL_SCISSOR_TEST);
}

// A scale that is not finite counts as full size, because clamping would let a NaN through. At
// full size the world picture is let go, and the next collect() can then drop its GPU copy.
void SceneDrawing::set_world_scale(float scale) {
    world_scale_ = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
    if (world_scale_ >= 1) world_picture_.reset();
}

// Gives the framebuffer for the screen cameras and its size. Zero is the window itself, at full
// size. At a scale of 0.5, a screen of 1280 × 720 gets a picture of 640 × 360; a side never falls
// below 1.
GLuint SceneDrawing::screen_framebuffer(int screen_width, int screen_height, int& width, int& height) {
    width  = screen_width;
    height = screen_height;
    if (world_scale_ >= 1) return 0;
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen_width) * world_scale_)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen_height) * world_scale_)));
    // Unnamed, so that no UI picture can name it.
    if (!world_picture_) world_picture_ = std::make_shared<RenderTexture>();
    // Writing a new size is enough: target() sees the difference and remakes the GPU side.
    world_picture_->width  = w;
    world_picture_->height = h;
    GpuTarget* target = resources_.target(world_picture_);
    if (!target) {   // logged by the resources; from now on the world is drawn at full size
        set_world_scale(1);
        return 0;
    }
    width  = w;
    height = h;
    return target->framebuffer.id();
}

// The world picture over the whole screen, smoothed, before the UI draws on it.
void SceneDrawing::stretch_world_picture(int screen_width, int screen_height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen_width, screen_height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    stretch_.use();
    stretch_.set("u_picture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources_.target(world_picture_)->colour.id());
    // The three vertices come without attributes, but the core profile still needs a vertex array
    // bound to draw.
    glBindVertexArray(empty_vao_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Finds the screen camera that covers the largest area, in full screen pixels whatever the world
// scale. It is empty when no camera draws to the screen with a positive area.
std::optional<WorldView> screen_view(RenderWorld& world, int screen_width, int screen_height) {
    std::optional<WorldView> best;
    float                    best_cover = 0;
    for (Camera* camera : world.cameras()) {
        if (camera->target) continue;
        const ViewportRect& v = camera->viewport();
        const UiBox box{{v.x * float(screen_width), v.y * float(screen_height)},
                        {v.width * float(screen_width), v.height * float(screen_height)}};
        const float cover = box.size.x * box.size.y;
        // Written as a negation so that a NaN area is skipped too. On equal areas the later camera
        // wins, which is the one drawn on top.
        if (!(cover > 0) || cover < best_cover) continue;
        best_cover = cover;
        best       = WorldView{camera->view_matrix(), camera->projection_matrix(box.size.x / box.size.y), box};
    }
    return best;
}

// Chooses the framebuffer and rectangle, clears them as the camera's place in the order demands,
// and then runs the passes with one shared View.
void SceneDrawing::draw_camera(RenderWorld& world, Camera& camera, int screen_width, int screen_height,
                               bool first_on_screen, unsigned long long frame) {
    int x = 0, y = 0, w = screen_width, h = screen_height;
    bool clear_colour = true;
    if (camera.target) {
        GpuTarget* target = resources_.target(camera.target);
        if (!target) return;
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer.id());
        w = target->width;
        h = target->height;
        camera.target->drawn_frame = frame;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, screen_framebuffer_);
        const ViewportRect& v = camera.viewport();
        x = static_cast<int>(std::lround(v.x * screen_width));
        y = static_cast<int>(std::lround(v.y * screen_height));
        w = static_cast<int>(std::lround(v.width * screen_width));
        h = static_cast<int>(std::lround(v.height * screen_height));
        // A later full-screen camera draws over the earlier ones (a layer on top): depth only.
        const bool full = v.x <= 0 && v.y <= 0 && v.width >= 1 && v.height >= 1;
        // A second camera in a corner clears its own rectangle, while a second one over the full
        // screen keeps the colours and clears depth alone.
        clear_colour    = first_on_screen || !full;
    }
    if (w <= 0 || h <= 0) return;
    ++counters_.cameras;
    glViewport(x, y, w, h);
    // The viewport does not limit glClear; the scissor keeps it inside this camera's rectangle.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);

    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const Mat4  projection = camera.projection_matrix(aspect);
    const Mat4  view       = camera.view_matrix();
    View        v;
    v.view_projection     = projection * view;
    // The view without its translation, so the sky turns with the camera but does not shift as it
    // moves.
    v.rotation_projection = projection * Mat4(glm::mat3(view));
    v.eye                 = camera.transform().position();
    v.far_plane           = camera.far_plane;
    // For a perspective camera this holds at distance 1: with a 90 degree vertical field and 720
    // rows it is 1 × 720 × 0.5 = 360. For an orthographic one it holds at any distance.
    v.pixels_per_unit     = projection[1][1] * static_cast<float>(h) * 0.5f;
    v.orthographic        = camera.projection == Projection::orthographic;

    auto sky = world.sky_material();
    const bool draw_sky_here = clear_colour && !camera.target && sky;
    // A camera drawing into a texture uses its own clear colour, and its fog below fades to that
    // colour instead of the horizon.
    const Vec4 c = draw_sky_here || !camera.target ? Vec4(sky_horizon(sky.get()), 1) : camera.clear_colour;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(clear_colour ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    const Lighting light = lighting_of(world);
    const Vec3     fog_colour = camera.target ? Vec3(c) : sky_horizon(sky.get());
    draw_renderers(world, v, light, fog_colour, false);
    // After the opaque bodies, at the far plane: the sky shades only what they left uncovered.
    if (draw_sky_here) draw_sky(sky.get(), v);
    // The blobs come before the blended bodies, so that glass is laid over the shadows behind it.
    draw_shadows(world, v);
    draw_renderers(world, v, light, fog_colour, true);
    glDisable(GL_SCISSOR_TEST);
}

void SceneDrawing::draw_sky(const Material* sky, const View& view) {
    auto panorama = sky->main_texture();
    Program& program = panorama ? sky_panorama_ : sky_;
    program.use();
    const float turn = glm::radians(sky->get_float("_Rotation", 0));
    const Vec2  cos_sin(std::cos(turn), std::sin(turn));
    // The sun's direction in the sky's own turned frame, as the rays are turned into it.
    const Vec3 sun = glm::normalize(Vec3(-0.4f, 0.45f, 0.8f));
    // A turn about the vertical axis: at 90 degrees the cosine is 0 and the sine 1, so x becomes
    // -z and z becomes x.
    const Vec3 turned_sun(cos_sin.x * sun.x - cos_sin.y * sun.z, sun.y, cos_sin.y * sun.x + cos_sin.x * sun.z);
    program.set("u_inverse_view_projection", glm::inverse(view.rotation_projection));
    program.set("u_grid", Vec2(shaders::kSkyColumns, shaders::kSkyRows));
    program.set("u_zenith", sky_zenith(sky));
    program.set("u_horizon", sky_horizon(sky));
    program.set("u_ground", kGround);
    program.set("u_sun", glm::normalize(turned_sun));
    program.set("u_turn", cos_sin);
    if (panorama) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, resources_.texture(panorama));
        program.set("u_texture", 0);
    }
    glEnable(GL_DEPTH_TEST);
    // Depth was cleared to the far value, and a sky drawn exactly there passes only if equality
    // counts.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(empty_vao_.id());
    // Two triangles, so six vertices, for each cell of the grid, drawn without a vertex buffer.
    glDrawArrays(GL_TRIANGLES, 0, shaders::kSkyColumns * shaders::kSkyRows * 6);
    glDepthMask(GL_TRUE);
}

// Runs once for the opaque bodies and once for the blended ones. It gathers the visible items of
// that kind, sorts them, cuts them into runs and draws these.
void SceneDrawing::draw_renderers(RenderWorld& world, const View& view, const Lighting& light, const Vec3& fog_colour,
                                  bool blended) {
    const Vec3 light_direction = glm::normalize(light.direction);
    // Fog ends no later than the far plane and starts no later than half way to it: a range of 80
    // to 300 with a far plane at 100 becomes 50 to 100.
    const Vec2 fog_range(std::min(fog.start, view.far_plane * 0.5f), std::min(fog.end, view.far_plane));
    // Uniforms belong to their program, so both get the values of this view now and the runs can
    // switch between them freely.
    for (const Surface* surface : {&textured_, &plain_}) {
        surface->program->use();
        Program::set(surface->view_projection, view.view_projection);
        Program::set(surface->light_direction, light_direction);
        Program::set(surface->light_colour, light.colour);
        Program::set(surface->ambient, light.ambient);
        Program::set(surface->camera, view.eye);
        Program::set(surface->fog_colour, fog_colour);
        Program::set(surface->fog_range, fog_range);
        Program::set(surface->texture, 0);
    }
    // The loop above ended with the plain program in use. The -1 matches neither lighting value,
    // so the first run has to set it.
    bound_         = &plain_;
    bound_lit_     = -1;
    bound_texture_ = 0;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Our triangles wind clockwise on screen when seen from the front (left-handed world).
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    // Visible renderers, then one instanced draw per run of the same material and mesh.
    const Planes planes = frustum_planes(view.view_projection);
    {
        items_.clear();
        for (Renderer* r : world.renderers()) {
            const Material* material = r->material().get();
            if (!material) continue;
            const Look& look = look_of(*material);
            if (look.sky || look.transparent != blended) continue;
            const Mat4 model = r->transform().world_matrix();
            const Bounds& b  = r->mesh ? r->mesh->bounds() : Bounds{};
            const Vec3 centre(model * Vec4(b.center(), 1));
            const Vec3  axes(glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2])));
            // Half the diagonal times the longest axis encloses the body however it is turned: a
            // cube of side 2 scaled by 1, 3 and 1 gets about 1.73 × 3 = 5.2.
            const float radius = glm::length(b.size()) * 0.5f * std::max({axes.x, axes.y, axes.z});
            if (!sphere_visible(planes, centre, radius)) {
                ++counters_.culled;
                continue;
            }
            // The squared distance sorts just as the distance does, without a square root.
            const Vec3 offset = Vec3(model[3]) - view.eye;
            const auto& shown = round_detail_.for_view(r->mesh, axes, pixels_per_unit_at(view, centre, radius));
            // A renderer without a usable mesh gets null here and is left out.
            if (const GpuMesh* gpu = resources_.mesh(shown))
                items_.push_back({gpu, &look, glm::dot(offset, offset), floor_top(model, b), model});
        }
        if (blended) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Blended surfaces are tested against the depth of the opaque ones but write none, so
            // they do not hide one another.
            glDepthMask(GL_FALSE);
            // Far to near, so nearer glass covers what lies behind it.
            std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
        } else {
            // By program, texture, lighting and mesh (one instanced draw each), and near to far
            // inside each draw, so that the depth test spares the shading of what nearer bodies hide.
            std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
                // False sorts before true, so the runs of the plain program precede the textured
                // ones.
                const bool at = a.look->texture != 0, bt = b.look->texture != 0;
                if (at != bt) return at < bt;
                if (a.look->texture != b.look->texture) return a.look->texture < b.look->texture;
                if (a.look->lit != b.look->lit) return a.look->lit < b.look->lit;
                // The order of mesh addresses means nothing in itself; it just brings equal meshes
                // next to each other.
                if (a.mesh != b.mesh) return a.mesh < b.mesh;
                return a.depth < b.depth;
            });
        }
        runs_.clear();
        // Neighbours that share a draw form a half-open range: the items A, A, B give {0, 2} and
        // {2, 3}.
        for (std::size_t first = 0; first < items_.size();) {
            std::size_t last = first + 1;
            while (last < items_.size() && same_draw(items_[last], items_[first])) ++last;
            runs_.push_back({first, last});
            first = last;
        }
        // Blended runs must keep their order from far to near, so they are not moved.
        if (!blended) order_opaque_runs();
        for (const Run& run : runs_) draw_run(run.first, run.last);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

float SceneDrawing::pixels_per_unit_at(const View& view, const Vec3& centre, float radius) {
    if (view.orthographic) return view.pixels_per_unit;
    // Measured to the nearest point of the bounding sphere, where the body looks largest: 360
    // pixels per unit, a centre 10 away and a radius of 1 give 360 / 9 = 40.
    const float distance = glm::distance(centre, view.eye) - radius;
    // With the eye in or at the sphere the size is unbounded, and infinity makes for_view() keep
    // the full mesh.
    if (distance <= 1e-3f) return std::numeric_limits<float>::infinity();
    return view.pixels_per_unit / distance;
}

// Front to back, so that the depth test spares the shading of hidden pixels: the runs whose
// nearest copy is nearest first, then the floors from the highest top down (what stands on a
// floor hides it more often than the other way round).
void SceneDrawing::order_opaque_runs() {
    std::stable_sort(runs_.begin(), runs_.end(), [&](const Run& a, const Run& b) {
        // The first item stands for its run, being the nearest after the sort before.
        const Item& x = items_[a.first];
        const Item& y = items_[b.first];
        const bool x_floor = x.floor_top > -std::numeric_limits<float>::infinity();
        const bool y_floor = y.floor_top > -std::numeric_limits<float>::infinity();
        // When just one of the two is a floor, the other goes first.
        if (x_floor != y_floor) return y_floor;
        if (x_floor) return x.floor_top > y.floor_top;
        return x.depth < y.depth;
    });
}

// Items drawn by one instanced draw: the same mesh, program, texture and lighting; the colour
// travels with each copy.
bool SceneDrawing::same_draw(const Item& a, const Item& b) {
    return a.mesh == b.mesh && a.look->texture == b.look->texture && a.look->lit == b.look->lit;
}

void SceneDrawing::draw_run(std::size_t first, std::size_t last) {
    const Item& head = items_[first];
    const Look& look = *head.look;
    const Surface* surface = look.texture ? &textured_ : &plain_;
    if (surface != bound_) {
        surface->program->use();
        bound_     = surface;
        // The lighting switch is a uniform of the program, so its value is unknown after a change.
        // The texture binding belongs to the texture unit and stays, so bound_texture_ is kept.
        bound_lit_ = -1;
    }
    if (bound_lit_ != (look.lit ? 1 : 0)) {
        bound_lit_ = look.lit ? 1 : 0;
        Program::set(surface->lit, bound_lit_);
    }
    if (look.texture && look.texture != bound_texture_) {
        glBindTexture(GL_TEXTURE_2D, look.texture);
        bound_texture_ = look.texture;
    }
    instances_.clear();
    for (std::size_t i = first; i < last; ++i) instances_.push_back(instance_of(items_[i].model, items_[i].look->colour));
    // The upload has to come before the draw, since the runs share one buffer and replace each
    // other's contents.
    resources_.upload_instances(instances_.data(), instances_.size());
    glBindVertexArray(head.mesh->vao.id());
    glDrawElementsInstanced(GL_TRIANGLES, head.mesh->index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances_.size()));
    ++counters_.draws;
    counters_.instances += static_cast<int>(instances_.size());
    // Three indices make a triangle: 36 indices drawn for 10 copies count as 120.
    counters_.triangles += static_cast<long long>(head.mesh->index_count / 3) * static_cast<long long>(instances_.size());
}

// A disc under each small shadow caster, at the bottom of its bounds, drawn over what is
// already there without writing depth.
void SceneDrawing::draw_shadows(RenderWorld& world, const View& view) {
    const GpuMesh* shape = resources_.mesh(blob_shape_);
    if (!shape) return;
    blob_.use();
    blob_.set("u_view_projection", view.view_projection);
    blob_.set("u_strength", kBlobStrength);
    glBindVertexArray(shape->vao.id());
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the discs slightly towards the viewer in depth, so they do not flicker against the
    // ground they nearly touch.
    glPolygonOffset(-1, -1);
    const Planes planes = frustum_planes(view.view_projection);
    instances_.clear();
    for (Renderer* r : world.renderers()) {
        if (!r->cast_shadows || !r->mesh) continue;
        const Material* material = r->material().get();
        if (!material || material->shader != "standard") continue;
        const Bounds b   = r->world_bounds();
        const Vec3  size = b.size();
        // A body 10 wide on either ground axis is left out, and so is one without any extent along
        // x or z.
        if (size.x > kBlobMaxFootprint || size.z > kBlobMaxFootprint || size.x <= 0 || size.z <= 0) continue;
        const Vec3 centre{b.center().x, b.min.y + 0.02f, b.center().z};
        // The spread of 2 on a polygon of radius 0.5 makes the disc reach about one full body size
        // from its centre, hence this radius.
        if (!sphere_visible(planes, centre, std::max(size.x, size.z))) continue;
        // Applied from the right: the polygon is stretched in its own plane, laid flat by the
        // quarter turn, then moved. A footprint of 1 × 2 gives a disc of 2 × 4. Culling is off
        // here, so its facing does not matter.
        const Mat4 model = glm::scale(glm::rotate(glm::translate(Mat4(1), centre), glm::radians(90.0f), Vec3(1, 0, 0)),
                                      Vec3(size.x * kBlobSpread, size.z * kBlobSpread, 1));
        instances_.push_back(instance_of(model));
    }
    // The blobs share one mesh and program, so a single instanced draw covers them, and none is
    // issued when no body qualified.
    if (!instances_.empty()) {
        resources_.upload_instances(instances_.data(), instances_.size());
        glDrawElementsInstanced(GL_TRIANGLES, shape->index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances_.size()));
        counters_.shadows += static_cast<int>(instances_.size());
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine::gl
