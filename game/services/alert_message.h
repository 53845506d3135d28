#pragma once
// A single popup for short messages, in four modes: plain (a tap on the panel closes it), with an
// OK button, a Yes/No question running the caller's callbacks, and one that hides itself after a
// time of scaled game time. A second copy destroys its own object.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class EventTrigger;
class SceneObject;
class Text;
class UiRect;
}  // namespace engine

class AlertMessage : public engine::Component {
public:
    static engine::Ref<AlertMessage>   Instance;                         // the single popup
    engine::Ref<engine::SceneObject>   alertPanel;                       // shown and hidden as one
    engine::Ref<engine::Text>          titleText;                        // its parent is the title box
    engine::Ref<engine::UiRect>        dialogueBoxRect;                  // sized to the message on each show
    engine::Ref<engine::Text>          messageText;
    int                                paddingPercentageHorizontal = 20; // canvas width left free, percent
    std::function<void()>              Yes;                              // run when Yes is pressed
    std::function<void()>              No;                               // run when No is pressed
private:
    std::string                        alertCoroutine;                   // name of the running auto-hide routine
public:
    engine::Ref<engine::Button>        yesButton;
    engine::Ref<engine::Button>        noButton;
    engine::Ref<engine::Button>        okayButton;
private:
    bool                               showAlertCalled = false;          // a message waiting for the user is up
public:
    engine::Ref<engine::UiRect>        canvasRect;                       // bounds the message box's width

    // Hooks.
    void on_create() override;
    void on_start() override;
    void on_enable() override;
    void on_disable() override;

    // The four modes.
    void ShowAlert(std::string title, std::string message);
    void ShowAlert_Ok(std::string title, std::string message);
    void ShowAlert_YesNo(std::string title, std::string message, std::function<void()> yes, std::function<void()> no);
    void ShowAlert_AutoHide(std::string title, std::string message, float maxDisplayTime);

    void HideAlert();
    void OnClick_YesButton();
    void OnClick_NoButton();

    void  SetAlertPanelTexts(const std::string& title, const std::string& message);
    void  SetAlertPanelButtons(bool showYesButton, bool showNoButton, bool showOkayButton);
    void  ShowAlertPanel();
    float GetCanvasMaxWidth() const;
    void  RegisterCloseEvent();
    void  UnregisterCloseEvent();

    bool waiting_for_user() const { return showAlertCalled; }

private:
    engine::Routine ShowAndHideAlert(float displayTime);
    void show_title_box(const std::string& title);
    void size_message_box();
    engine::EventTrigger* live_close_trigger() const;

    // The trigger removed by UnregisterCloseEvent lingers until the end of the frame; a
    // RegisterCloseEvent in the same frame must not add its entry to it.
    engine::Ref<engine::EventTrigger> discarded_trigger_;
};
