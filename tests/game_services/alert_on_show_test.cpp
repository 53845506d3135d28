// Screens whose message goes to the alert popup: shown, the popup asks; when the popup closes the
// screen is put away, so the next show asks again; hiding the screen closes its popup.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/services/alert_message.h"
#include "game/services/alert_on_show.h"
#include "tests/support/fixture.h"

namespace {

// The popup lives on a canvas and the screen on an object of its own, so each can be shown or
// hidden separately. Tests activate the screen, let a frame pass, then answer through the popup's
// buttons or hide the screen, and check both active flags. The answers are counted in yes and no,
// which also reveals a callback that runs twice or without a press.
class AlertOnShowTest : public testing_support::EngineTest {
protected:
    AlertMessage* popup  = nullptr;
    AlertOnShow*  screen = nullptr;
    int           yes = 0, no = 0;

    void build(AlertOnShow::Kind kind) {
        engine::Engine::BuildScope scope(engine());
        auto& canvas = make("canvas");
        canvas.add<engine::Canvas>();
        popup             = &canvas.add<AlertMessage>();
        popup->canvasRect = canvas.add<engine::UiRect>();
        auto& panel       = canvas.add_child("panel");
        panel.add<engine::UiRect>().fill_parent();
        panel.set_active(false);
        popup->alertPanel      = panel;
        popup->titleText       = part(panel, "title").add<engine::Text>();
        auto& box              = part(panel, "box");
        popup->dialogueBoxRect = box.get<engine::UiRect>();
        popup->messageText     = part(box, "message").add<engine::Text>();
        popup->yesButton       = part(panel, "yes").add<engine::Button>();
        popup->noButton        = part(panel, "no").add<engine::Button>();
        popup->okayButton      = part(panel, "ok").add<engine::Button>();

        auto& holder = make("screen");
        // The holder is inactive before the component is added, so the screen asks nothing until a
        // test shows it.
        holder.set_active(false);
        screen          = &holder.add<AlertOnShow>();
        screen->title   = "Not enough coins";
        screen->message = "Pick another car.";
        screen->kind    = kind;
        // The default answers only count. They leave the screen active, so that putting it away is
        // left to the component.
        screen->on_yes  = [this] { ++yes; };
        screen->on_no   = [this] { ++no; };
    }
    // Creates a child with a rectangle and an image, and returns the object so that the caller can
    // add the text or button to it.
    static engine::SceneObject& part(engine::SceneObject& parent, const std::string& name) {
        auto& o = parent.add_child(name);
        o.add<engine::UiRect>();
        o.add<engine::Image>();
        return o;
    }
    bool popup_up() const { return popup->alertPanel->active_self(); }
    bool screen_shown() const { return screen->object().active_self(); }
    // The frame after activation gives the screen time to raise its popup before a test looks at
    // it.
    void show_screen() {
        screen->object().set_active(true);
        run_frames(1);
    }
};

TEST_F(AlertOnShowTest, EachShowAsksWithOkAndClosingPutsTheScreenAway) {
    build(AlertOnShow::Kind::ok);
    run_frames(1);
    // The second round proves that closing left the screen ready to ask again.
    for (int round = 0; round < 2; ++round) {
        show_screen();
        ASSERT_TRUE(popup_up()) << "round " << round;
        EXPECT_EQ(popup->messageText->text, "Pick another car.");
        EXPECT_EQ(popup->titleText->text, "Not enough coins");
        EXPECT_TRUE(popup->okayButton->object().active_self());
        EXPECT_FALSE(popup->yesButton->object().active_self());
        run_frames(3);
        EXPECT_TRUE(screen_shown()) << "the screen stays while its message is up";
        ASSERT_TRUE(popup->okayButton->click());
        // The screen is put away by the end of the frame that follows the press.
        run_frames(1);
        EXPECT_FALSE(popup_up());
        EXPECT_FALSE(screen_shown());
    }
}

TEST_F(AlertOnShowTest, QuestionRunsTheAnswerAndHidingTheScreenClosesIt) {
    build(AlertOnShow::Kind::yes_no);
    run_frames(1);
    show_screen();
    ASSERT_TRUE(popup->yesButton->object().active_self());
    EXPECT_FALSE(popup->okayButton->object().active_self());
    popup->yesButton->click();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    run_frames(1);
    EXPECT_FALSE(screen_shown());

    // the No answer hides the screen itself (as going back to the menu does)
    screen->on_no = [this] {
        ++no;
        screen->object().set_active(false);
    };
    show_screen();
    // This answer deactivates the screen while the popup is still handling the press, so two ways
    // of closing meet. The callback must still run just once.
    popup->noButton->click();
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(popup_up());

    show_screen();
    screen->object().set_active(false);
    EXPECT_FALSE(popup_up()) << "a screen put away takes its question along";
    // One yes and one no came from presses; a question closed by hiding its screen counts as
    // neither.
    EXPECT_EQ(yes + no, 2);
}

TEST_F(AlertOnShowTest, WithoutAPopupTheScreenSaysSo) {
    build(AlertOnShow::Kind::ok);
    engine().destroy(popup->object());
    run_frames(1);
    // The shared instance is cleared as well, so the screen finds no popup at all when it is
    // shown.
    AlertMessage::Instance = {};
    show_screen();
    EXPECT_TRUE(logged("no AlertMessage in this run", engine::LogLevel::error));
    // With no popup to close, nothing puts the screen away and it stays visible.
    EXPECT_TRUE(screen_shown());
}

}  // namespace
