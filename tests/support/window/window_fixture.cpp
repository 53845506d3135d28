/*
 * Puts a hidden window on the test's engine, builds simple scene objects and measures the pixels
 * that come back. A test sets up its scene, takes a picture by running a frame, then reads it with
 * the helpers at the end. Pictures count rows from the top while UI points count from the bottom,
 * so UI positions go through one conversion before a pixel is read.
 */
#include "tests/support/window/window_fixture.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include <SDL.h>

#include "engine/core/scene_object.h"
#include "engine/render/assets.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace testing_support {

void WindowTest::SetUp() {
    // Without an X server SDL draws offscreen through EGL; audio never needs a device here.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL's video stays up for the whole program (each window adds and drops its own count), so
    // the GL driver is loaded once rather than for every test, and what it keeps stays reachable.
    static const bool video_kept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    (void)video_kept;
    // The base constructor has already started a headless engine, so this replaces it. The change
    // is kept with the fixture, and a later restart without one stays non-headless.
    restart([](engine::EngineConfig& c) { c.headless = false; });
    engine::WindowOptions options;
    options.width  = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.vsync  = false;
    window_ = engine::install_window(engine(), options);
    if (!window_) GTEST_SKIP() << "No window could be made on this machine (no X display and no offscreen GL); the window tests are skipped";
}

engine::ScreenPicture WindowTest::frame() {
    run_frames(1);
    auto picture = window_->capture();
    // STREETLINE_TEST_PICTURES=DIR keeps every picture a test looked at, for a person to check.
    if (const char* dir = std::getenv("STREETLINE_TEST_PICTURES")) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The count rises before use, so a test's first picture ends in -1.png, the next in
        // -2.png.
        engine::write_png(picture, std::filesystem::path(dir) / (std::string(info->test_suite_name()) + "." + info->name() + "-" +
                                                                 std::to_string(++pictures_) + ".png"));
    }
    return picture;
}

engine::SceneObject& WindowTest::make_camera(const engine::Vec3& position, const engine::Vec3& target) {
    auto& o = make("camera");
    o.transform.set_position(position);
    o.transform.look_at(target);
    o.add<engine::Camera>();
    return o;
}

engine::SceneObject& WindowTest::make_cube(const engine::Vec3& position, const engine::Vec4& colour, float size) {
    auto& o = make("cube");
    o.transform.set_position(position);
    o.transform.set_local_scale({size, size, size});
    auto& r = o.add<engine::MeshRenderer>();
    r.mesh  = engine::assets().primitive(engine::PrimitiveShape::cube);
    // A new material for each cube, so recolouring one leaves the others alone.
    auto m  = std::make_shared<engine::Material>("cube " + std::to_string(colour.r));
    m->set_color(engine::Material::kColour, colour);
    r.materials = {m};
    return o;
}

engine::SceneObject& WindowTest::make_ground(const engine::Vec4& colour) {
    auto& o = make("ground");
    o.transform.set_local_scale({20, 1, 20});
    auto& r = o.add<engine::MeshRenderer>();
    r.mesh  = engine::assets().primitive(engine::PrimitiveShape::plane);
    auto m  = std::make_shared<engine::Material>("ground");
    m->set_color(engine::Material::kColour, colour);
    r.materials = {m};
    return o;
}

engine::SceneObject& WindowTest::make_canvas() {
    auto& o = make("canvas");
    o.add<engine::Canvas>();
    o.add<engine::UiRect>();
    return o;
}

// The weights add up to 1, so the result stays in the bytes' own range: pure green gives 0.7152 ×
// 255, about 182.
float luminance(engine::Rgba8 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Sum of the three channel differences, alpha left out: 0 for equal colours, 765 for black against
// white, 510 for pure red against pure green.
float colour_distance(engine::Rgba8 a, engine::Rgba8 b) {
    return std::abs(float(a.r) - b.r) + std::abs(float(a.g) - b.g) + std::abs(float(a.b) - b.b);
}

int distinct_colours(const engine::ScreenPicture& p) {
    std::set<unsigned> seen;
    // Reads every second pixel of every second row, 57,600 samples for a 640×360 picture; a colour
    // found only between them is not counted.
    for (int y = 0; y < p.height; y += 2)
        for (int x = 0; x < p.width; x += 2) {
            const auto c = p.at(x, y);
            seen.insert(unsigned(c.r) << 16 | unsigned(c.g) << 8 | c.b);
        }
    return static_cast<int>(seen.size());
}

// Row 0 is the top one, so in a picture 360 high y = 0 reads row 359 and y = 359 reads row 0; y =
// 360 would fall outside.
engine::Rgba8 at_ui(const engine::ScreenPicture& p, const engine::Vec2& point) {
    return p.at(static_cast<int>(point.x), p.height - 1 - static_cast<int>(point.y));
}

std::pair<float, float> luminance_range(const engine::ScreenPicture& p, const engine::Vec2& min, const engine::Vec2& max) {
    // Starts inverted so that the first pixel sets both ends; a box without pixels returns {255,
    // 0}, low above high.
    float lo = 255, hi = 0;
    for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y)
        for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x) {
            const float l = luminance(at_ui(p, {float(x), float(y)}));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    return {lo, hi};
}

}  // namespace testing_support

// Under the sanitizers: the session bus library that SDL opens keeps one buffer to the end.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
