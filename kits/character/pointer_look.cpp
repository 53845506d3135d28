/*
 * Mouse and touch drags are added into one horizontal amount, and each drag is accepted or refused
 * by where it began, not where it is now.
 */
#include "kits/character/pointer_look.h"

#include "engine/platform/input.h"
#include "engine/ui/ui_system.h"

namespace kits::character {

float PointerLook::update() {
    engine::Input&    in = engine::input();
    engine::UiSystem& ui = engine::ui();
    float             dx = 0;
    for (int b = 0; b < 2; ++b) {
        // Decided at the press alone, so a drag may later cross the interface and still count.
        if (in.pointer_pressed(b)) mouse_off_ui_[b] = ui.target_at(in.pointer_position()) == nullptr;
        if (!in.pointer_held(b)) mouse_off_ui_[b] = false;
    }
    if (mouse_off_ui_[0] || mouse_off_ui_[1]) dx += in.pointer_delta().x;

    const engine::Touch* tracked = nullptr;
    for (const engine::Touch& t : in.touches()) {
        // A claimed id shuts out later touches until it is released. On a screen 1000 pixels wide,
        // a look touch must begin at x 400 or beyond.
        if (t.id == touch_id_) tracked = &t;
        else if (touch_id_ < 0 && t.phase == engine::TouchPhase::began &&
                 t.position.x >= ui.screen_size().x * kTouchLookFrom && !ui.target_at(t.position)) {
            touch_id_ = t.id;
            tracked   = &t;
        }
    }
    if (!tracked || tracked->phase == engine::TouchPhase::ended || tracked->phase == engine::TouchPhase::cancelled) {
        // Also reached when the tracked touch is no longer listed, so a new one can be claimed.
        touch_id_ = -1;
        return dx;
    }
    return dx + tracked->delta.x;
}

}  // namespace kits::character
