/*
 * Draws the user interface in a real window and checks both its pixels and its answers to input.
 * The fixture puts up a canvas that fills the window; tests add rectangles with images, texts,
 * buttons or inputs to it, draw a frame and sample the picture. Input goes in as SDL events, which
 * take effect in the frame run after they are pushed, so the order of pushes and frames matters.
 * Samples taken through at_ui count y upwards from the bottom, whereas SDL's mouse positions count
 * it downwards from the top.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "tests/support/window/window_fixture.h"

namespace {

using testing_support::WindowTest;
using testing_support::at_ui;
using testing_support::colour_distance;
using testing_support::luminance;
using testing_support::luminance_range;

// The canvas is 1280×720 units on a 640×360 window: half a pixel per unit.
class UiDrawingTest : public WindowTest {
protected:
    // These point into the scene, which owns the objects. The button and its image stay null until
    // make_button is called.
    engine::SceneObject* canvas_ = nullptr;
    engine::Button*      button_ = nullptr;
    engine::Image*       button_image_ = nullptr;

    void SetUp() override {
        WindowTest::SetUp();
        // When the fixture has skipped the test, nothing may be built on top of it, so the canvas
        // stays null.
        if (IsSkipped()) return;
        canvas_ = &make_canvas();
        canvas_->get<engine::UiRect>()->fill_parent();
    }

    engine::SceneObject& add_rect(engine::SceneObject& parent, const char* name, engine::Vec2 size) {
        auto& o = parent.add_child(name);
        o.add<engine::UiRect>().set_size(size);
        return o;
    }

    // A blue button in the middle of the screen (300×100 units) with a white label.
    void make_button(const std::string& label) {
        auto& b       = add_rect(*canvas_, "button", {300, 100});
        button_image_ = &b.add<engine::Image>();
        button_image_->colour = {0.1f, 0.3f, 0.8f, 1};
        button_ = &b.add<engine::Button>();
        auto& l = add_rect(b, "label", {300, 100});
        l.get<engine::UiRect>()->fill_parent();
        auto& t     = l.add<engine::Text>();
        t.text      = label;
        t.font_size = 48;
        t.alignment = engine::TextAlignment::middle_center;
        t.colour    = {1, 1, 1, 1};
        // The label covers the whole button; if it caught the pointer, it would stand between the
        // mouse and the button beneath.
        t.raycast_target = false;
    }

    // A sample of the button's own colour, clear of its label.
    engine::Rgba8 button_face(const engine::ScreenPicture& p) { return at_ui(p, {kWidth / 2 - 70, kHeight / 2 + 20}); }

    void push_mouse_motion(int x, int y_from_top) {
        SDL_Event e{};
        e.type     = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y_from_top;
        SDL_PushEvent(&e);
    }
};

TEST_F(UiDrawingTest, ButtonTextStandsOutFromTheButton) {
    make_button("PLAY");
    const auto picture = frame();
    // At half a pixel per unit the button is 150×50 pixels, reaching 75 and 25 from the centre.
    // The sampled box stops 5 pixels short of each edge, so the range comes from the face and
    // label alone, not the background.
    const auto [lo, hi] = luminance_range(picture, {kWidth / 2 - 70, kHeight / 2 - 20}, {kWidth / 2 + 70, kHeight / 2 + 20});
    EXPECT_GT(hi - lo, 120) << "the label does not stand out from its button";
    EXPECT_GT(button_face(picture).b, 150) << "the button is drawn in its colour";
}

TEST_F(UiDrawingTest, EmptyLabelLeavesTheButtonPlain) {
    make_button("");
    const auto picture = frame();
    const auto [lo, hi] = luminance_range(picture, {kWidth / 2 - 70, kHeight / 2 - 20}, {kWidth / 2 + 70, kHeight / 2 + 20});
    EXPECT_LT(hi - lo, 3);
}

TEST_F(UiDrawingTest, ButtonLooksFollowHoverPressAndDisabled) {
    make_button("GO");
    const auto normal = button_face(frame());
    push_mouse_motion(kWidth / 2, kHeight / 2);
    const auto hovered = button_face(frame());
    SDL_Event press{};
    press.type          = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x      = kWidth / 2;
    press.button.y      = kHeight / 2;
    SDL_PushEvent(&press);
    const auto pressed = button_face(frame());
    // The mouse button is never released here. Moving the pointer to the corner takes it off the
    // button, so the look that is left comes from being disabled and not from hovering.
    button_->interactable = false;
    push_mouse_motion(5, 5);
    const auto disabled = button_face(frame());
    EXPECT_LT(luminance(hovered), luminance(normal));
    EXPECT_LT(luminance(pressed), luminance(hovered));
    EXPECT_GT(colour_distance(disabled, normal), 30);
}

TEST_F(UiDrawingTest, FilledImageShowsItsShare) {
    struct Case {
        engine::FillMethod method;
        int                origin;
        engine::Vec2       filled;   // a point inside the shown part (UI pixels from the centre)
        engine::Vec2       empty;    // a point in the part left out
    };
    // The bar is 150×100 pixels and half filled, so its middle line parts the two shares.
    // Horizontal origin 0 keeps the left and 1 the right; vertical origin 0 keeps the bottom, as y
    // points up; the radial case keeps the left half.
    const Case cases[] = {
        {engine::FillMethod::horizontal, 0, {-50, 0}, {50, 0}},
        {engine::FillMethod::horizontal, 1, {50, 0}, {-50, 0}},
        {engine::FillMethod::vertical, 0, {0, -30}, {0, 30}},
        {engine::FillMethod::radial_360, 0, {-40, -10}, {40, -10}},
    };
    auto& bar   = add_rect(*canvas_, "bar", {300, 200});
    auto& image = bar.add<engine::Image>();
    image.colour = {1, 1, 0, 1};
    image.type   = engine::ImageType::filled;
    image.set_fill_amount(0.5f);
    for (const Case& c : cases) {
        image.fill_method = c.method;
        image.fill_origin = c.origin;
        // One image serves all the cases, so a new frame has to be drawn after its method and
        // origin change.
        const auto picture = frame();
        const engine::Vec2 centre{kWidth / 2, kHeight / 2};
        EXPECT_GT(at_ui(picture, centre + c.filled).g, 200) << "method " << int(c.method) << " origin " << c.origin;
        EXPECT_LT(at_ui(picture, centre + c.empty).g, 200) << "method " << int(c.method) << " origin " << c.origin;
    }
}

TEST_F(UiDrawingTest, SizeTagDrawsLargerLetters) {
    auto& small_box = add_rect(*canvas_, "small", {1200, 200});
    small_box.get<engine::UiRect>()->anchored_position = {0, 150};
    auto& small_text = small_box.add<engine::Text>();
    small_text.text  = "MMMM";
    small_text.font_size = 20;
    auto& big_box = add_rect(*canvas_, "big", {1200, 200});
    big_box.get<engine::UiRect>()->anchored_position = {0, -150};
    auto& big_text = big_box.add<engine::Text>();
    big_text.text  = "<size=80>MMMM</size>";
    big_text.font_size = 20;
    const auto picture = frame();
    // Counts the pixel columns that hold at least one bright sample within 45 pixels above or
    // below the given height. The break makes a column count once however tall its letter is, so
    // the result measures width and not area.
    auto inked_width = [&](float y_centre) {
        int inked = 0;
        for (int x = 0; x < kWidth; ++x)
            for (int dy = -45; dy <= 45; dy += 3)
                if (luminance(at_ui(picture, {float(x), y_centre + dy})) > 128) {
                    ++inked;
                    break;
                }
        return inked;
    };
    // The boxes stand 150 units above and below the middle, which is 75 pixels. The two bands, 210
    // to 300 and 60 to 150, don't overlap, so neither count picks up the other's letters.
    const int small_ink = inked_width(kHeight / 2 + 75);
    const int big_ink   = inked_width(kHeight / 2 - 75);
    EXPECT_GT(small_ink, 10);
    // Size 80 is four times 20; asking for just over three times leaves room for rounding and for
    // the gaps between letters.
    EXPECT_GT(big_ink, small_ink * 3);
}

TEST_F(UiDrawingTest, TypedTextReachesTheFocusedInput) {
    auto& field = add_rect(*canvas_, "field", {400, 80});
    field.add<engine::Image>().colour = {0.2f, 0.2f, 0.2f, 1};
    auto& input = field.add<engine::TextInput>();
    auto& shown = add_rect(field, "text", {400, 80}).add<engine::Text>();
    shown.raycast_target = false;
    input.text_component = shown;
    run_frames(1);
    // Focus comes before the events, because typed text and keys go to the input that has it.
    input.focus();
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // SDL's text event holds a fixed array of 32 bytes, terminator included, so a string copied
    // here must stay shorter than that. Pushing copies the event, which lets the same variable be
    // filled again further down.
    std::strcpy(typed.text.text, "abc");
    SDL_PushEvent(&typed);
    SDL_Event back{};
    back.type           = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&back);
    run_frames(2);
    EXPECT_EQ(input.text(), "ab");
    std::strcpy(typed.text.text, "R2.D2 Zoë");  // digits, punctuation and UTF-8 arrive as typed
    SDL_PushEvent(&typed);
    back.key.repeat = 1;  // a held backspace keeps erasing
    SDL_PushEvent(&back);
    SDL_PushEvent(&back);
    run_frames(2);
    // Two backspaces take off "ë" and "o". The "ë" is two bytes in UTF-8, so erasing byte by byte
    // would have left "abR2.D2 Zo"; whole characters have to go.
    EXPECT_EQ(input.text(), "abR2.D2 Z");
    SDL_Event submit{};
    submit.type           = SDL_KEYDOWN;
    submit.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&submit);
    run_frames(2);
    EXPECT_FALSE(input.focused());
}

TEST_F(UiDrawingTest, ImageShowsARenderTextureByName) {
    auto target = std::make_shared<engine::RenderTexture>("map view", 32, 32);
    auto& cam   = make_camera({0, 10, 0}, {0, 0, 0.01f});
    cam.get<engine::Camera>()->target       = target;
    cam.get<engine::Camera>()->clear_colour = {1, 0, 1, 1};
    auto& map = add_rect(*canvas_, "map", {200, 200});
    // The image is tied to the texture only by this name, which must match the one the render
    // texture was made with. The camera looks into an empty world, so the picture is its magenta
    // clear colour.
    map.add<engine::Image>().picture = "map view";
    run_frames(1);
    const auto picture = frame();
    const auto centre  = at_ui(picture, {kWidth / 2, kHeight / 2});
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 60);
    EXPECT_GT(centre.b, 200);
}

TEST_F(UiDrawingTest, WorldCanvasIsDrawnWhereItStandsInTheView) {
    make_camera({0, 0, 0}, {0, 0, 10});
    auto& sign = make("sign");
    sign.transform.set_position({3, 0, 10});
    auto& canvas      = sign.add<engine::Canvas>();
    canvas.in_world   = true;
    // Two units wide at a distance of 10, the sign reaches about 31 pixels either side of its
    // middle at x = 414, so the window's centre at 320 stays free.
    canvas.world_size = {2, 2};
    sign.add<engine::Image>().colour = {1, 0, 0, 1};
    run_frames(1);
    const auto picture = frame();
    // 3 units right at 10 ahead, 60° high: 0.52 of the half-height right of the centre.
    const engine::Vec2 centre{kWidth / 2 + 0.52f * kHeight / 2, kHeight / 2};
    EXPECT_GT(at_ui(picture, centre).r, 200);
    EXPECT_LT(at_ui(picture, centre).g, 60);
    EXPECT_LT(at_ui(picture, {kWidth / 2, kHeight / 2}).r, 200) << "the view's centre stays clear";

    // Straight behind the camera is the telling place: a projection that ignored the sign of the
    // depth would put the sign right at the window's centre, where the next sample is taken.
    sign.transform.set_position({0, 0, -10});
    run_frames(1);
    EXPECT_LT(at_ui(frame(), {kWidth / 2, kHeight / 2}).r, 200) << "nothing behind the camera";
}

}  // namespace
