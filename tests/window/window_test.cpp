/*
 * Feeds SDL events and a virtual controller to a real window, then checks what the engine makes of
 * them: input state, focus, screen size, saved files and drawn pixels. Events only wait in SDL's
 * queue when pushed, so each test runs frames before it looks at the result. SDL and the captured
 * pictures count y from the top, while the engine's input counts it from the bottom, which is why
 * expected positions are flipped.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <SDL.h>
#include <imgui.h>

#include "engine/platform/input.h"
#include "engine/platform/window/window_overlay.h"
#include "engine/ui/ui_system.h"
#include "tests/support/window/window_fixture.h"

namespace {

using testing_support::WindowTest;

// Only the key symbol is filled in; scancode, modifiers and window id stay zero, so a handler that
// relied on those would not see these keys. SDL copies the event into its queue, so the local may
// go out of scope.
void push_key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type           = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

class WindowEventsTest : public WindowTest {};

// A magenta square through ImGui, cut to a smaller clip rectangle, in running and in held frames;
// it holds the game when asked.
class ClippedSquare : public engine::WindowOverlay {
public:
    bool hold = false;
    void draw(float, float) override {
        ImDrawList* list = ImGui::GetForegroundDrawList();
        list->PushClipRect({100, 50}, {200, 100});
        // Reaches past the clip rectangle on all four sides, so what remains visible is x 100 to
        // 199 and y 50 to 99.
        list->AddRectFilled({50, 20}, {300, 200}, IM_COL32(255, 0, 255, 255));
        list->PopClipRect();
    }
    void draw_held(float width, float height, double) override { draw(width, height); }
    bool holding() const override { return hold; }
};

TEST_F(WindowEventsTest, KeysAndMouseReachTheInputWithTheUiOrigin) {
    auto& in = engine::input(engine());
    push_key(SDLK_LSHIFT, true);
    SDL_Event move{};
    move.type     = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 50;   // from the top
    SDL_PushEvent(&move);
    run_frames(2);
    EXPECT_TRUE(in.key_held("left shift"));
    // Mouse positions are whole pixels, so row 0 at the top becomes kHeight - 1 at the bottom; row
    // 50 becomes kHeight - 51.
    EXPECT_EQ(in.pointer_position(), engine::Vec2(100, kHeight - 1 - 50));
    push_key(SDLK_d, true);
    run_frames(2);
    EXPECT_EQ(in.axis("Horizontal"), 1);
}

TEST_F(WindowEventsTest, TouchesArriveInPixelsFromTheBottomLeft) {
    auto& in = engine::input(engine());
    SDL_Event down{};
    down.type             = SDL_FINGERDOWN;
    down.tfinger.fingerId = 7;
    down.tfinger.x        = 0.25f;
    down.tfinger.y        = 0.25f;   // a quarter from the top
    SDL_PushEvent(&down);
    run_frames(2);
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].id, 7);
    // Finger coordinates are fractions of the window, so y flips as 1 - 0.25 = 0.75 of the height,
    // without the one-pixel step used for the mouse.
    EXPECT_EQ(in.touches()[0].position, engine::Vec2(kWidth * 0.25f, kHeight * 0.75f));
    SDL_Event up = down;
    up.type      = SDL_FINGERUP;
    SDL_PushEvent(&up);
    run_frames(3);
    EXPECT_TRUE(in.touches().empty());
}

TEST_F(WindowEventsTest, FocusLossReportsBackgroundAndReleasesKeys) {
    auto& in = engine::input(engine());
    push_key(SDLK_SPACE, true);
    run_frames(2);
    ASSERT_TRUE(in.key_held("space"));
    SDL_Event lost{};
    lost.type         = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    run_frames(2);
    EXPECT_FALSE(engine().app_focus().foreground());
    // No key-up was pushed, so the release has to come from losing the focus. Otherwise a key let
    // go in another window would stay held.
    EXPECT_FALSE(in.key_held("space"));
    SDL_Event gained = lost;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&gained);
    run_frames(2);
    EXPECT_TRUE(engine().app_focus().foreground());
}

TEST_F(WindowEventsTest, ScreenSizeFollowsTheWindow) {
    EXPECT_EQ(engine::ui(engine()).screen_size(), engine::Vec2(kWidth, kHeight));
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 800, 450);
    // The event's own size fields stay zero, so 800 by 450 has to be read from the window itself.
    SDL_Event resized{};
    resized.type         = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_PushEvent(&resized);
    run_frames(2);
    EXPECT_EQ(engine::ui(engine()).screen_size(), engine::Vec2(800, 450));
    EXPECT_EQ(window().capture().width, 800);
}

TEST_F(WindowEventsTest, F12SavesAPngIntoTheDataFolder) {
    make_camera({0, 1, -5}, {0, 0, 0});
    push_key(SDLK_F12, true);
    // The key stays down over both frames, yet one file is expected: a held key must not save
    // again.
    run_frames(2);
    int pngs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir()))
        if (entry.path().extension() == ".png") {
            ++pngs;
            std::ifstream file(entry.path(), std::ios::binary);
            char magic[4] = {};
            file.read(magic, 4);
            // A PNG starts with a non-text byte followed by the letters, hence the offset of one.
            // A file too short leaves zeros in the buffer and fails here.
            EXPECT_EQ(std::string(magic + 1, 3), "PNG");
        }
    EXPECT_EQ(pngs, 1);
}

TEST_F(WindowEventsTest, ScreenshotToAnUnwritablePlaceIsAnErrorNotACrash) {
    EXPECT_FALSE(window().save_screenshot(data_dir() / "no such folder" / "shot.png"));
    EXPECT_TRUE(logged("Screenshot could not be written"));
}

TEST_F(WindowEventsTest, DebugToolsToggleWithTheirKeys) {
    // Both keys wait in the queue together, and the panels first open with no camera made by this
    // test; one is added afterwards.
    push_key(SDLK_F3, true);
    push_key(SDLK_F1, true);
    run_frames(2);
    EXPECT_TRUE(window().debug().stats_shown);
    EXPECT_TRUE(window().debug().inspector_shown);
    make_camera({0, 1, -5}, {0, 0, 0});
    run_frames(3);   // drawing the panels over a live scene
    EXPECT_GT(window().debug().average_frame_ms(), 0);
}

// The ImGui layer draws where its clip rectangle says (top-left origin) and leaves no state on
// behind it: the held picture's clear still covers the whole screen, the square drawn over it.
TEST_F(WindowEventsTest, ImGuiLayerIsCutToItsClipRectAndLeavesNothingOn) {
    auto& square = window().add_overlay<ClippedSquare>();
    const auto drawn = frame();
    const auto magenta = [](engine::Rgba8 c) { return c.r > 240 && c.g < 15 && c.b > 240; };
    EXPECT_TRUE(magenta(drawn.at(150, 75))) << "inside the clip rectangle";
    EXPECT_TRUE(magenta(drawn.at(101, 51)) && magenta(drawn.at(198, 98))) << "at its corners";
    // All four points lie inside the filled rectangle, one beyond each side of the clip, so each
    // would turn magenta if clipping were ignored.
    for (auto [x, y] : {std::pair{60, 75}, {250, 75}, {150, 30}, {150, 150}})
        EXPECT_FALSE(magenta(drawn.at(x, y))) << "outside the clip rectangle at " << x << "," << y;
    // From here the window draws its held picture, through draw_held, which paints the same square
    // as the running frames.
    square.hold = true;
    const auto held = window().capture();
    int lit = 0, squared = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool in_square = x >= 100 && x < 200 && y >= 50 && y < 100;
            const auto c = held.at(x, y);
            // Both counters add one per matching pixel, since the comparison is worked out before
            // the addition. Outside the square any colour above black counts, so remains of the
            // earlier running frame would show up.
            if (in_square) squared += magenta(c);
            else lit += c.r + c.g + c.b > 0;
        }
    EXPECT_EQ(lit, 0) << "the held picture is cleared to black outside the square";
    EXPECT_EQ(squared, 100 * 50) << "the held picture has the square";
}

// A game controller made by SDL's virtual joystick driver: its buttons go through the bindings,
// its left stick past the dead zone drives the axes, and unplugging it lets go of what it held.
TEST_F(WindowEventsTest, AGameControllerPressesBoundKeysAndSteersTheAxes) {
    auto& in = engine::input(engine());
    // The test's window is hidden and so never has the focus, which SDL needs for controller input.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version  = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type     = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes    = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name     = "test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    // Without virtual joystick support in SDL there is nothing to test, so the test is skipped
    // instead of failing.
    if (device < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    run_frames(2);
    ASSERT_TRUE(logged("Game controller connected: test pad"));
    // SDL finds a joystick by instance id only once it has been opened, so the frames above must
    // run first to let the window open it.
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(pad, nullptr);

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    // Full left on an SDL axis, which must arrive as exactly -1.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 1000);   // inside the dead zone
    run_frames(2);
    EXPECT_TRUE(in.key_held("space")) << "A is bound to space";
    EXPECT_EQ(in.axis("Horizontal"), -1);
    EXPECT_EQ(in.axis("Vertical"), 0);

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    // SDL's stick y is negative when pushed up, so the sign is turned round to give +1 on the
    // vertical axis.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away: forward
    run_frames(2);
    EXPECT_FALSE(in.key_held("space"));
    EXPECT_EQ(in.axis("Horizontal"), 0);
    EXPECT_EQ(in.axis("Vertical"), 1);

    // The stick is still pushed fully forward here, so the zero below comes from the unplugging
    // and not from a centred stick.
    SDL_JoystickDetachVirtual(device);
    run_frames(2);
    EXPECT_EQ(in.axis("Vertical"), 0) << "an unplugged controller holds nothing";
}

}  // namespace
