/*
 * Hands a screen's message to the shared popup on enable, then polls on each update until the
 * popup's panel is inactive and switches its own object off. The asked_ flag links the hooks:
 * without a popup it stays false, and the other two do nothing.
 */
#include "game/services/alert_on_show.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/services/alert_message.h"

void AlertOnShow::on_enable() {
    AlertMessage* popup = AlertMessage::Instance.get();
    if (!popup) {
        engine::log_error("AlertOnShow: no AlertMessage in this run; '" + message + "' is not shown");
        return;
    }
    if (kind == Kind::yes_no) popup->ShowAlert_YesNo(title, message, on_yes, on_no);
    else popup->ShowAlert_Ok(title, message);
    asked_ = true;
}

// The popup closed (by its buttons or a newer message that ended): put the screen away.
void AlertOnShow::on_update() {
    if (!asked_ || popup_shown()) return;
    // Cleared before the object goes inactive, so an on_disable brought on by that call returns at
    // once.
    asked_ = false;
    object().set_active(false);
}

void AlertOnShow::on_disable() {
    if (!asked_) return;
    asked_ = false;
    if (popup_shown()) AlertMessage::Instance->HideAlert();
}

bool AlertOnShow::popup_shown() {
    const AlertMessage* popup = AlertMessage::Instance.get();
    return popup && popup->alertPanel && popup->alertPanel->active_self();
}
