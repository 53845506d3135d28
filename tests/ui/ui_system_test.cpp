// Pointer dispatch: the topmost live raycast target under the pointer takes the press; clicks need
// press and release on the same button; canvases and hierarchy order decide what is on top.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/event_trigger.h"
#include "engine/ui/text.h"
#include "tests/ui/ui_fixture.h"

namespace ui_tests {
namespace {

class Dispatch : public UiTest {
protected:
    int below = 0, above = 0;
    Button* lower = nullptr;
    Button* upper = nullptr;

    // Two overlapping buttons; the later sibling is drawn on top.
    void SetUp() override {
        lower = &button(canvas(), "lower", {640, 360}, {200, 100}, &below);
        upper = &button(canvas(), "upper", {640, 360}, {100, 50}, &above);
    }
};

TEST_F(Dispatch, OnlyTheTopmostInteractableButtonIsClicked) {
    tap({640, 360});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    tap({550, 360});  // outside the upper button, inside the lower one
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
    tap({100, 100});  // on nothing
    EXPECT_EQ(above + below, 2);
}

TEST_F(Dispatch, ANonInteractableTopButtonSwallowsThePressAHiddenOneDoesNot) {
    upper->interactable = false;
    tap({640, 360});
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 0);
    upper->object().set_active(false);
    tap({640, 360});
    EXPECT_EQ(below, 1);
    upper->object().set_active(true);
    upper->interactable = true;
    upper->object().get<Image>()->raycast_target = false;  // not a target: the press passes
    tap({640, 360});
    EXPECT_EQ(below, 2);
    EXPECT_EQ(above, 0);
}

TEST_F(Dispatch, PressAndReleaseMustBeOnTheSameButton) {
    input().move_pointer({640, 360});
    input().press_pointer();
    run_frames(1);
    input().move_pointer({550, 360});
    input().release_pointer();
    run_frames(1);
    EXPECT_EQ(above + below, 0);
    // Held over several frames and released where it was pressed: one click.
    input().move_pointer({640, 360});
    input().press_pointer();
    run_frames(3);
    input().release_pointer();
    run_frames(2);
    EXPECT_EQ(above, 1);
}

TEST_F(Dispatch, APressOnALabelClicksTheButtonBelowIt) {
    SceneObject& label = element(upper->object(), "label", {50, 25}, {100, 50});
    label.add<Text>().text = "OK";
    tap({640, 360});
    EXPECT_EQ(above, 1);
}

TEST_F(Dispatch, AHigherSortOrderCanvasIsOnTopOfLaterHierarchy) {
    int          front = 0;
    SceneObject& top   = canvas_object(5);
    button(top, "front", {640, 360}, {40, 40}, &front);
    SceneObject& later = canvas_object(0);  // enabled later, but a lower sort order
    int          back  = 0;
    button(later, "back", {640, 360}, {40, 40}, &back);
    tap({640, 360});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back + above + below, 0);
}

TEST_F(Dispatch, AThrowingListenerIsLoggedAndTheOthersRun) {
    upper->on_click.add([] { throw std::runtime_error("listener broke"); });
    int after = 0;
    upper->on_click.add([&] { ++after; });
    tap({640, 360});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(logged("listener broke", LogLevel::error));
}

TEST_F(Dispatch, ClickInCodeNeedsALiveInteractableButton) {
    EXPECT_TRUE(upper->click());
    upper->interactable = false;
    EXPECT_FALSE(upper->click());
    upper->interactable = true;
    upper->object().set_active(false);
    EXPECT_FALSE(upper->click());
    EXPECT_EQ(above, 1);
    upper->on_click.remove_all();
    upper->object().set_active(true);
    EXPECT_TRUE(upper->click());
    EXPECT_EQ(above, 1);
}

TEST_F(Dispatch, TouchesPressButtonsToo) {
    input().begin_touch(3, {550, 360});
    run_frames(1);
    input().end_touch(3);
    run_frames(1);
    EXPECT_EQ(below, 1);
    input().begin_touch(4, {550, 360});
    run_frames(1);
    input().end_touch(4, /*cancelled=*/true);
    run_frames(1);
    EXPECT_EQ(below, 1);  // a cancelled touch clicks nothing
}

TEST_F(Dispatch, ScreenSizeScalesTheCanvas) {
    ui(engine()).set_screen_size({2560, 1440});
    tap({1280, 720});  // the canvas centre, now in doubled pixels
    EXPECT_EQ(above, 1);
    tap({1100, 720});  // 90 canvas units left of centre: the lower button only
    EXPECT_EQ(below, 1);
    ui(engine()).set_screen_size({0, 100});
    EXPECT_TRUE(logged("UI screen size", LogLevel::error));
    EXPECT_EQ(ui(engine()).screen_size(), Vec2(2560, 1440));
}

// A phone delivers a quick tap's touch-down and touch-up before one frame, as a quick click
// does with the mouse: what holds while pressed (a pedal, the fire button) is held for a frame,
// and the button under it clicks once.
TEST_F(Dispatch, AQuickTapIsHeldForAFrameThenReleasedAndClicks) {
    std::vector<std::string> seen;
    auto& pedal = upper->object().add<EventTrigger>();
    for (PointerEventKind kind : {PointerEventKind::down, PointerEventKind::up})
        pedal.add_entry(kind, [&, kind] {
            seen.push_back(std::string(pointer_event_name(kind)) + " " + std::to_string(engine().time().frame_count()));
        });
    struct Case {
        const char*           name;
        std::function<void()> tap;
    };
    const Case cases[] = {
        {"mouse", [&] { input().move_pointer({640, 360}); input().press_pointer(); input().release_pointer(); }},
        {"touch", [&] { input().begin_touch(7, {640, 360}); input().end_touch(7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        above = 0;
        c.tap();
        const auto frame = engine().time().frame_count();
        run_frames(3);
        EXPECT_EQ(seen, (std::vector<std::string>{"down " + std::to_string(frame + 1), "up " + std::to_string(frame + 2)}));
        EXPECT_EQ(above, 1);
    }
    // Down, up and down again before a frame: the last press holds on.
    seen.clear();
    input().press_pointer();
    input().release_pointer();
    input().press_pointer();
    run_frames(2);
    EXPECT_EQ(seen.size(), 1u) << "held down after the frame";
    input().release_pointer();
    run_frames(1);
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace ui_tests
