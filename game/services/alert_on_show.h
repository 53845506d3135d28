#pragma once
// Puts a screen's message into the alert popup: whenever this component's object comes on show,
// the popup shows `title` and `message` (with an OK button, or as a Yes/No question running
// `on_yes` / `on_no`); when the popup closes, the object is put away again, so that the next
// show asks again. Hiding the object while its message is up closes the popup.
#include <functional>
#include <string>

#include "engine/core/component.h"

class AlertOnShow : public engine::Component {
public:
    enum class Kind { ok, yes_no };

    std::string           title;               // empty: no title box
    std::string           message;
    Kind                  kind = Kind::ok;
    std::function<void()> on_yes;              // the question's answers (yes_no only)
    std::function<void()> on_no;

    void on_enable() override;
    void on_update() override;
    void on_disable() override;

    bool message_up() const { return asked_; }

private:
    static bool popup_shown();

    bool asked_ = false;  // our message went to the popup and the popup has not closed since
};
