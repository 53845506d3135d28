/*
 * Turns a pointer's click event, or a direct call of click(), into a run of the on_click
 * listeners.
 */
#include "engine/ui/button.h"

namespace engine {

bool Button::click() {
    if (!is_live() || !interactable) return false;
    on_click.invoke(describe() + " click");
    return true;
}

void Button::on_enable() { ui_look_changed(*this); }
void Button::on_disable() { ui_look_changed(*this); }

bool Button::handles(PointerEventKind kind) const {
    // Presses and releases are claimed too, though on_pointer() acts only on the click.
    return kind == PointerEventKind::down || kind == PointerEventKind::up || kind == PointerEventKind::click;
}

void Button::on_pointer(const PointerEvent& event) {
    if (event.kind == PointerEventKind::click) click();
}

}  // namespace engine
