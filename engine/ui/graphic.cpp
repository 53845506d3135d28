#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

UiRect* Graphic::rect() const { return object().get<UiRect>(); }

bool Graphic::takes_pointer() const { return raycast_target && is_live() && rect() != nullptr; }

}  // namespace engine
