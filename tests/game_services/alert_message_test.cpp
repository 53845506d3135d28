// The alert popup on a real canvas: its four modes, the title box, the message box sized to the
// text, taps on the panel (dispatched from the pointer), the Yes/No/OK buttons, auto-hide in
// scaled frame time and the single instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/services/alert_message.h"
#include "tests/support/fixture.h"

namespace {

// Long enough to need several lines at font size 28 in a box 1024 wide.
constexpr const char* kLongMessage =
    "The garage is closed for the night. Come back in the morning, when the mechanics have had their "
    "coffee and the paint has dried on the last car that rolled out of the workshop.";

// The pointers refer to parts that build() creates, and they stay null until it is called. It is
// not called by the constructor because one test needs a popup with nothing connected; the others
// call it and run one frame, so that the popup has started before its first message. The tests
// then show messages, press buttons or tap through the pointer, and read the outcome from the
// active flags of the panel and its children.
class AlertTest : public testing_support::EngineTest {
protected:
    // canvas: the popup and its panel; the panel (a full-screen backdrop) holds the title box, the
    // message box and, along the bottom edge, the three buttons.
    AlertMessage& build() {
        engine::Engine::BuildScope scope(engine());
        auto& canvas = make("canvas");
        canvas.add<engine::Canvas>();
        auto& canvas_rect = canvas.add<engine::UiRect>();

        panel = &canvas.add_child("alert panel");
        // The panel covers the whole canvas, so the tap in the middle of the screen lands on it.
        panel->add<engine::UiRect>().fill_parent();
        panel->add<engine::Image>();
        // The panel starts hidden, so shown() turns true only through a message.
        panel->set_active(false);

        title_box = &panel->add_child("title box");
        title_box->add<engine::UiRect>();
        auto& title_object = title_box->add_child("title");
        title_object.add<engine::UiRect>();
        auto& title = title_object.add<engine::Text>();

        auto& box_object = panel->add_child("dialogue box");
        box              = &box_object.add<engine::UiRect>();
        auto& message_object = box_object.add_child("message");
        // The text fills its box, so the width given to the box decides where the lines break.
        message_object.add<engine::UiRect>().fill_parent();
        message = &message_object.add<engine::Text>();
        message->font_size = 28;

        yes  = &button(*panel, "yes", -300);
        no   = &button(*panel, "no", 0);
        okay = &button(*panel, "ok", 300);

        // The popup sits on the canvas and not on the panel, so hiding the panel does not
        // deactivate the popup itself.
        alert                  = &canvas.add<AlertMessage>();
        alert->alertPanel      = panel;
        alert->titleText       = title;
        alert->dialogueBoxRect = box;
        alert->messageText     = message;
        alert->yesButton       = yes;
        alert->noButton        = no;
        alert->okayButton      = okay;
        alert->canvasRect      = canvas_rect;
        return *alert;
    }

    engine::Button& button(engine::SceneObject& parent, const std::string& name, float x) {
        auto& o    = parent.add_child(name);
        auto& rect = o.add<engine::UiRect>();
        // The buttons hang from the middle of the bottom edge. With offsets of -300, 0 and 300 and
        // a width of 200, a gap of 100 stays between neighbours.
        rect.anchor_min = rect.anchor_max = {0.5f, 0.0f};
        rect.anchored_position            = {x, 60};
        rect.size_delta                   = {200, 80};
        o.add<engine::Image>();
        return o.add<engine::Button>();
    }

    // A press and release in the middle of the screen, on the message and away from the buttons.
    void tap() {
        engine::input().move_pointer({640, 360});
        engine::input().press_pointer();
        // Press and release fall into separate frames, so that the input is dispatched once for
        // each.
        run_frames(1);
        engine::input().release_pointer();
        run_frames(1);
    }

    bool shown() const { return panel->active_self(); }
    // The order is yes, no, ok, the same as in ModeCase::buttons.
    std::vector<bool> buttons() const {
        return {yes->object().active_self(), no->object().active_self(), okay->object().active_self()};
    }
    // Gives 0 both for a missing trigger and for one without entries, so tests that need the
    // component gone ask the panel for it directly.
    std::size_t close_entries() const {
        auto* trigger = panel->get<engine::EventTrigger>();
        return trigger ? trigger->entries.size() : 0;
    }

    AlertMessage*        alert     = nullptr;
    engine::SceneObject* panel     = nullptr;
    engine::SceneObject* title_box = nullptr;
    engine::UiRect*      box       = nullptr;
    engine::Text*        message   = nullptr;
    engine::Button*      yes       = nullptr;
    engine::Button*      no        = nullptr;
    engine::Button*      okay      = nullptr;
};

enum class Mode { plain, ok, yes_no, auto_hide };

// One row of the mode table. The modes without buttons close on a tap, those with buttons ignore
// it, and only auto-hide does not count as waiting for the user.
struct ModeCase {
    const char*       name;
    Mode              mode;
    std::string       title;
    std::vector<bool> buttons;        // yes, no, ok shown
    bool              tap_closes;
    bool              waits_for_user;
};

// Adds the table parameter to the fixture, so each row runs with its own freshly built popup.
class AlertModes : public AlertTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(AlertModes, ShowsItsButtonsTitleAndTapRule) {
    const ModeCase& c = GetParam();
    build();
    run_frames(1);
    switch (c.mode) {
        case Mode::plain: alert->ShowAlert(c.title, "Saved."); break;
        case Mode::ok: alert->ShowAlert_Ok(c.title, "Saved."); break;
        case Mode::yes_no: alert->ShowAlert_YesNo(c.title, "Sell the car?", {}, {}); break;
        // Ten seconds are far more than the few frames of this test, so it is the tap that hides
        // the message and not the count.
        case Mode::auto_hide: alert->ShowAlert_AutoHide(c.title, "Saved.", 10); break;
    }
    EXPECT_TRUE(shown());
    EXPECT_EQ(buttons(), c.buttons);
    EXPECT_EQ(title_box->active_self(), !c.title.empty());
    EXPECT_EQ(alert->titleText->text, c.title);
    EXPECT_EQ(alert->waiting_for_user(), c.waits_for_user);
    run_frames(1);
    tap();
    EXPECT_EQ(shown(), !c.tap_closes);
    // A tap that closes must also end the waiting state. For modes that ignore taps this holds
    // whatever the state is.
    EXPECT_FALSE(alert->waiting_for_user() && c.tap_closes);
}

// The last argument names each case after its row; test names must be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, AlertModes,
    testing::Values(ModeCase{"plain", Mode::plain, "Garage", {false, false, false}, true, true},
                    ModeCase{"plain_without_title", Mode::plain, "", {false, false, false}, true, true},
                    ModeCase{"ok", Mode::ok, "Garage", {false, false, true}, false, true},
                    ModeCase{"ok_without_title", Mode::ok, "", {false, false, true}, false, true},
                    ModeCase{"yes_no", Mode::yes_no, "Shop", {true, true, false}, false, true},
                    ModeCase{"auto_hide", Mode::auto_hide, "Garage", {false, false, false}, true, false},
                    ModeCase{"auto_hide_without_title", Mode::auto_hide, "", {false, false, false}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlertTest, MessageBoxTakesTheCanvasWidthLessPaddingAndTheWrappedTextHeight) {
    build();
    run_frames(1);
    box->set_size(100, 100);  // narrow before the show: one pass alone would measure too tall
    alert->ShowAlert("", kLongMessage);
    EXPECT_TRUE(message->word_wrap);
    EXPECT_EQ(message->overflow, engine::TextOverflow::overflow);
    EXPECT_FLOAT_EQ(alert->GetCanvasMaxWidth(), 1024.0f);
    EXPECT_FLOAT_EQ(box->size().x, 1024.0f);
    // The height is compared with what the text itself asks for at the final width, so no pixel
    // value depends on the font.
    EXPECT_FLOAT_EQ(box->size().y, message->preferred_height());
    EXPECT_GT(box->size().y, 28.0f) << "the long message wraps onto several lines";

    // Half of the canvas width goes to padding and 640 remains, which makes the canvas 1280 wide;
    // the 1024 above is 80 percent of that.
    alert->paddingPercentageHorizontal = 50;
    // A different mode is used on purpose of the check: the new padding must apply to an OK
    // message as well.
    alert->ShowAlert_Ok("", kLongMessage);
    EXPECT_FLOAT_EQ(box->size().x, 640.0f);
    EXPECT_FLOAT_EQ(box->size().y, message->preferred_height());
}

TEST_F(AlertTest, YesAndNoRunOnlyTheirCallbackThenHide) {
    build();
    run_frames(1);
    int yes_runs = 0, no_runs = 0;
    // The popup keeps these callbacks, and they capture local counters by reference, so they may
    // run only while this test body does.
    alert->ShowAlert_YesNo("Shop", "Sell the car?", [&] { ++yes_runs; }, [&] { ++no_runs; });
    EXPECT_TRUE(yes->click());
    EXPECT_EQ(yes_runs, 1);
    EXPECT_EQ(no_runs, 0);
    EXPECT_FALSE(shown());

    alert->ShowAlert_YesNo("Shop", "Sell the car?", [&] { ++yes_runs; }, [&] { ++no_runs; });
    EXPECT_TRUE(no->click());
    EXPECT_EQ(yes_runs, 1);
    EXPECT_EQ(no_runs, 1);
    EXPECT_FALSE(shown());

    // The callbacks stay stored until the next question replaces them.
    alert->OnClick_YesButton();
    EXPECT_EQ(yes_runs, 2);

    // Empty callbacks must replace the stored ones. Had the old ones stayed, the press would bring
    // yes_runs to 3.
    alert->ShowAlert_YesNo("Shop", "Sell the car?", {}, {});
    EXPECT_TRUE(yes->click());
    EXPECT_FALSE(shown()) << "no stored callback: the press only hides";
    EXPECT_EQ(yes_runs, 2);
}

TEST_F(AlertTest, OkButtonHides) {
    build();
    run_frames(1);
    alert->ShowAlert_Ok("", "Saved.");
    EXPECT_TRUE(okay->click());
    EXPECT_FALSE(shown());
    EXPECT_FALSE(alert->waiting_for_user());
}

TEST_F(AlertTest, AutoHideCountsScaledFrameTimeAndRestarts) {
    build();
    run_frames(1);
    // Counted from here, the first message would end at 3 seconds. The second show at 2 seconds
    // moves the end to 5, so the panel is still up at 4.5.
    alert->ShowAlert_AutoHide("", "Saved.", 3);
    run_seconds(2);
    alert->ShowAlert_AutoHide("", "Saved again.", 3);  // restarts the count
    run_seconds(2.5);
    EXPECT_TRUE(shown()) << "the first count would have ended by now";
    engine::set_time_scale(0);
    // At time scale 0 these frames add nothing to the count, and half a second is left. The 0.7
    // seconds run afterwards use it up.
    run_frames(300);
    EXPECT_TRUE(shown()) << "the count stands still while paused";
    engine::set_time_scale(1);
    run_seconds(0.7);
    EXPECT_FALSE(shown());
}

TEST_F(AlertTest, AutoHideHidesAfterItsTime) {
    build();
    run_frames(1);
    alert->ShowAlert_AutoHide("Garage", "Saved.", 3);
    EXPECT_TRUE(shown());
    // The checks at 2.9 and 3.1 seconds enclose the requested 3 seconds.
    run_seconds(2.9);
    EXPECT_TRUE(shown());
    run_seconds(0.2);
    EXPECT_FALSE(shown());
}

TEST_F(AlertTest, MessageWaitingForTheUserOutlivesAnAutoHideCount) {
    build();
    run_frames(1);
    alert->ShowAlert_AutoHide("", "Saved.", 3);
    run_seconds(1);
    // The earlier count has 2 seconds left at this point, and the 4 seconds run next go well past
    // its end. The OK message must not be hidden by it.
    alert->ShowAlert_Ok("", "Your car is ready.");
    run_seconds(4);
    EXPECT_TRUE(shown());
    EXPECT_EQ(message->text, "Your car is ready.");
    tap();
    EXPECT_TRUE(shown()) << "an OK message ignores taps";
}

TEST_F(AlertTest, RepeatedMessagesAddTapEntriesAndOneTapHides) {
    build();
    run_frames(1);
    EXPECT_EQ(close_entries(), 1u) << "registered when enabled";
    alert->ShowAlert("", "One.");
    alert->ShowAlert("", "Two.");
    alert->ShowAlert_AutoHide("", "Three.", 5);
    // One entry from enabling and one from each of the three shows make 4; they are not merged,
    // and a single tap must still leave the panel hidden.
    EXPECT_EQ(close_entries(), 4u);
    tap();
    EXPECT_FALSE(shown());
}

TEST_F(AlertTest, OkMessageRemovesTheTapTriggerAndAPlainOneInTheSameFrameBringsItBack) {
    build();
    run_frames(1);
    alert->ShowAlert_Ok("", "Saved.");
    // The trigger is gone only after a frame, so the check has to wait for it.
    run_frames(1);
    EXPECT_EQ(panel->get<engine::EventTrigger>(), nullptr) << "the trigger component is destroyed";

    alert->ShowAlert("", "Hello.");
    alert->ShowAlert_Ok("", "Saved.");
    alert->ShowAlert("", "Hello again.");  // same frame as the removal
    run_frames(1);
    // The last message must not add its entry to the trigger that is about to be destroyed, or the
    // tap would find nothing. A count of 1 shows that a new trigger holds that entry alone.
    EXPECT_EQ(close_entries(), 1u);
    tap();
    EXPECT_FALSE(shown());
}

TEST_F(AlertTest, DisablingUnregistersAndEnablingRegistersAgain) {
    build();
    run_frames(1);
    alert->set_enabled(false);
    run_frames(1);
    EXPECT_EQ(panel->get<engine::EventTrigger>(), nullptr);
    alert->set_enabled(true);
    // Enabling registers at once; no frame runs before this check.
    EXPECT_EQ(close_entries(), 1u);
}

TEST_F(AlertTest, SecondPopupDestroysItsOwnObject) {
    build();
    run_frames(1);
    engine::Ref<engine::SceneObject> copy;
    {
        engine::Engine::BuildScope scope(engine());
        // The reference turns empty when its object is destroyed, which is how the test sees that
        // the copy removed itself while the first popup stayed the instance.
        copy = make("alert copy");
        copy->add<AlertMessage>();
    }
    run_frames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(AlertMessage::Instance.get(), alert);
}

TEST_F(AlertTest, WorksWithoutItsSceneParts) {
    {
        engine::Engine::BuildScope scope(engine());
        // No panel, text, button or canvas is assigned, so each call below meets null references
        // and has to cope with them.
        alert = &make("bare").add<AlertMessage>();
    }
    run_frames(1);
    alert->ShowAlert("", "x");
    alert->ShowAlert_Ok("t", "x");
    alert->ShowAlert_YesNo("t", "x", {}, {});
    // The short count ends within the next half second, so the automatic hiding also runs without
    // a panel.
    alert->ShowAlert_AutoHide("t", "x", 0.1f);
    run_seconds(0.5);
    alert->HideAlert();
    // Without a canvas there is no width to share out, and the result is 0.
    EXPECT_EQ(alert->GetCanvasMaxWidth(), 0.0f);
}

}  // namespace
