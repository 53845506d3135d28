/*
 * Reports a look change whenever the graphic is enabled or disabled, and looks up the rect on each
 * call instead of caching it.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

UiRect* Graphic::rect() const { return object().get<UiRect>(); }

void Graphic::on_enable() { ui_look_changed(*this); }
void Graphic::on_disable() { ui_look_changed(*this); }

bool Graphic::takes_pointer() const { return raycast_target && is_live() && rect() != nullptr; }

}  // namespace engine
