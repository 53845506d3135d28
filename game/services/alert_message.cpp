/*
 * Shows one shared panel in four modes: closed by a tap, by an okay button, by yes or no, or by
 * itself after a time. Each mode sets the texts, the buttons, the title box and the tap-to-close
 * entry before the panel appears, because the panel still carries the settings of the last
 * message. showAlertCalled links the modes: it is true while a message waits for the user, and it
 * tells a running auto-hide routine to end without closing the panel.
 */
#include "game/services/alert_message.h"

#include "engine/core/app_statics.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

engine::Ref<AlertMessage> AlertMessage::Instance;

namespace {
engine::AppStatic reset_alert_message_instance{[] { AlertMessage::Instance = {}; }};
// The routine is started and stopped by this name, and alertCoroutine holds it while a count is
// running.
constexpr const char* kAutoHideRoutine = "ShowAndHideAlert";
}  // namespace

void AlertMessage::on_create() {
    // The first instance stays. A later one destroys its own scene object and returns before it
    // can take over Instance.
    if (Instance && Instance.get() != this) {
        engine().destroy(object());
        return;
    }
    Instance = this;
}

void AlertMessage::on_start() {
    // The handlers hold a Ref and test it on each click, since a button may still fire after this
    // component is gone.
    engine::Ref<AlertMessage> self(this);
    if (yesButton) yesButton->on_click.add([self] { if (self) self->OnClick_YesButton(); });
    if (noButton) noButton->on_click.add([self] { if (self) self->OnClick_NoButton(); });
    if (okayButton) okayButton->on_click.add([self] { if (self) self->HideAlert(); });
}

void AlertMessage::on_enable() { RegisterCloseEvent(); }
void AlertMessage::on_disable() { UnregisterCloseEvent(); }

// ---------------------------------------------------------------------------------------------
// The four modes

void AlertMessage::ShowAlert(std::string title, std::string message) {
    // Ends a running auto-hide count: if this message comes one second into a three-second count,
    // the loop stops at its next test and the panel stays up.
    showAlertCalled = true;
    RegisterCloseEvent();
    SetAlertPanelTexts(title, message);
    SetAlertPanelButtons(false, false, false);
    show_title_box(title);
    ShowAlertPanel();
}

void AlertMessage::ShowAlert_Ok(std::string title, std::string message) {
    showAlertCalled = true;
    // Removes the tap-to-close entries, so a tap on the panel no longer dismisses a message that
    // asks for its button.
    UnregisterCloseEvent();
    SetAlertPanelTexts(title, message);
    SetAlertPanelButtons(false, false, true);
    show_title_box(title);
    ShowAlertPanel();
}

void AlertMessage::ShowAlert_YesNo(std::string title, std::string message, std::function<void()> yes,
                                   std::function<void()> no) {
    showAlertCalled = true;
    UnregisterCloseEvent();
    SetAlertPanelTexts(title, message);
    SetAlertPanelButtons(true, true, false);
    show_title_box(title);
    // Replaces the callbacks of the previous question; they are kept after the answer, until the
    // next question sets new ones.
    Yes = std::move(yes);
    No  = std::move(no);
    ShowAlertPanel();
}

// A new auto-hide message restarts the count.
void AlertMessage::ShowAlert_AutoHide(std::string title, std::string message, float maxDisplayTime) {
    // A true left by an earlier waiting message would end the new count at once and leave the
    // panel up for good.
    showAlertCalled = false;
    RegisterCloseEvent();
    SetAlertPanelTexts(title, message);
    SetAlertPanelButtons(false, false, false);
    show_title_box(title);
    // The old count has to stop first, or its end would close the new message too early. The name
    // is kept only if the new routine really started.
    if (!alertCoroutine.empty()) stop_routine(alertCoroutine);
    alertCoroutine.clear();
    if (start_routine(ShowAndHideAlert(maxDisplayTime), kAutoHideRoutine)) alertCoroutine = kAutoHideRoutine;
}

// Counts frame time (scaled: it stands still while paused); a message that waits for the user,
// shown meanwhile, stays up.
engine::Routine AlertMessage::ShowAndHideAlert(float displayTime) {
    // The routine itself opens the panel; ShowAlert_AutoHide only prepares it.
    ShowAlertPanel();
    double elapsed = 0;
    // With a display time of 2 and frames of 0.5 the loop runs four times. A time of zero or less
    // skips it, and the panel is hidden straight away.
    while (elapsed < displayTime && !showAlertCalled) {
        elapsed += engine::delta_time();
        co_await engine::next_frame();
    }
    // Cleared before the routine ends, so the next auto-hide message does not try to stop a
    // finished one.
    alertCoroutine.clear();
    if (!showAlertCalled) HideAlert();
}

void AlertMessage::HideAlert() {
    showAlertCalled = false;
    if (alertPanel) alertPanel->set_active(false);
}

void AlertMessage::OnClick_YesButton() {
    // The callback runs while the panel is still up. Without a callback the button simply closes
    // the panel.
    if (Yes) Yes();
    HideAlert();
}

void AlertMessage::OnClick_NoButton() {
    if (No) No();
    HideAlert();
}

// ---------------------------------------------------------------------------------------------
// Panel parts

void AlertMessage::SetAlertPanelTexts(const std::string& title, const std::string& message) {
    if (titleText) titleText->text = title;
    if (messageText) messageText->text = message;
}

void AlertMessage::SetAlertPanelButtons(bool showYesButton, bool showNoButton, bool showOkayButton) {
    if (yesButton) yesButton->object().set_active(showYesButton);
    if (noButton) noButton->object().set_active(showNoButton);
    if (okayButton) okayButton->object().set_active(showOkayButton);
}

void AlertMessage::show_title_box(const std::string& title) {
    if (!titleText) return;
    // The box is the parent object of the title text, so an empty title hides the frame as well
    // and not just the words.
    if (engine::SceneObject* box = titleText->object().parent()) box->set_active(!title.empty());
}

void AlertMessage::ShowAlertPanel() {
    if (alertPanel) alertPanel->set_active(true);
    // size_message_box reads messageText without a test of its own, so this check has to come
    // before it.
    if (!messageText) return;
    messageText->word_wrap = true;
    messageText->overflow  = engine::TextOverflow::overflow;
    // Twice: the second height is measured with the text wrapped at the new width.
    size_message_box();
    size_message_box();
}

void AlertMessage::size_message_box() {
    if (!dialogueBoxRect) return;
    // The height comes from the text and the width from the canvas, so a longer message makes the
    // box taller, not wider.
    dialogueBoxRect->set_size({GetCanvasMaxWidth(), messageText->preferred_height()});
}

float AlertMessage::GetCanvasMaxWidth() const {
    if (!canvasRect) return 0;
    const float width = canvasRect->size().x;
    // The percentage is taken off once for both sides together: a canvas 1000 wide with 20 percent
    // padding gives a box 800 wide.
    return width - width * static_cast<float>(paddingPercentageHorizontal) / 100.0f;
}

// The panel's event trigger, leaving out one already on its way out.
engine::EventTrigger* AlertMessage::live_close_trigger() const {
    // Callers must have checked alertPanel. The discarded trigger is skipped because it can still
    // be among the components after destroy was called; an entry added to it would vanish along
    // with it.
    for (const auto& component : alertPanel->components()) {
        auto* trigger = dynamic_cast<engine::EventTrigger*>(component.get());
        if (trigger && trigger != discarded_trigger_.get()) return trigger;
    }
    return nullptr;
}

// Every call appends one more tap-to-close entry.
void AlertMessage::RegisterCloseEvent() {
    if (!alertPanel) return;
    engine::EventTrigger* trigger = live_close_trigger();
    if (!trigger) trigger = &alertPanel->add<engine::EventTrigger>();
    engine::Ref<AlertMessage> self(this);
    // With several entries one tap runs HideAlert several times, which ends in the same state as
    // running it once.
    trigger->add_entry(engine::PointerEventKind::click, [self] {
        if (self) self->HideAlert();
    });
}

void AlertMessage::UnregisterCloseEvent() {
    if (!alertPanel) return;
    engine::EventTrigger* trigger = live_close_trigger();
    if (!trigger) return;
    // The entries go first, so that a tap arriving before the trigger is gone closes nothing. The
    // trigger is then remembered, which lets a RegisterCloseEvent soon afterwards add a fresh one.
    trigger->clear_entries();
    discarded_trigger_ = trigger;
    engine().destroy(*trigger);
}
