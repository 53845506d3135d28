#pragma once
// A windowed app run for the window's tests: a non-headless engine with every layer, a hidden
// 640×360 window (Xvfb when DISPLAY is set, otherwise SDL's offscreen driver, so no X server is
// needed), and helpers to look at what was drawn. A test skips, saying why, only when no window
// can be made at all.
#include <string>

#include "engine/core/math.h"
#include "engine/platform/window/debug_tools.h"
#include "engine/platform/sdl_gl/screen_picture.h"
#include "engine/platform/window/window.h"
#include "tests/support/fixture.h"

namespace testing_support {

class WindowTest : public EngineTest {
protected:
    static constexpr int kWidth  = 640;
    static constexpr int kHeight = 360;

    void SetUp() override;

    engine::Window& window() { return *window_; }
    // A frame drawn and read back.
    engine::ScreenPicture frame();

    // A camera at `position` looking at `target`.
    engine::SceneObject& make_camera(const engine::Vec3& position, const engine::Vec3& target);
    engine::SceneObject& make_cube(const engine::Vec3& position, const engine::Vec4& colour, float size = 1);
    engine::SceneObject& make_ground(const engine::Vec4& colour);
    engine::SceneObject& make_canvas();

    engine::Window* window_ = nullptr;
    int             pictures_ = 0;
};

// Pixel helpers: luminance 0..255, the spread of colours over a box (top-left origin).
float luminance(engine::Rgba8 c);
float colour_distance(engine::Rgba8 a, engine::Rgba8 b);
int   distinct_colours(const engine::ScreenPicture& p);
// Lowest and highest luminance inside a box given in UI coordinates (bottom-left origin).
std::pair<float, float> luminance_range(const engine::ScreenPicture& p, const engine::Vec2& min, const engine::Vec2& max);
// The picture's pixel at a UI point (bottom-left origin).
engine::Rgba8 at_ui(const engine::ScreenPicture& p, const engine::Vec2& point);

}  // namespace testing_support
