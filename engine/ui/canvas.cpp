#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::on_enable() {
    UiSystem& system = ui(engine());
    enable_order_    = system.next_enable_order();
    system.add_canvas(*this);
}

void Canvas::on_disable() { ui(engine()).remove_canvas(*this); }

// Blends the width and height ratios in log space, so halving one and doubling the other at a
// match of 0.5 gives a scale of 1.
float Canvas::scale_factor() const {
    if (in_world) return 1;
    const Vec2 screen = ui(engine()).screen_size();
    if (!(reference_resolution->x > 0 && reference_resolution->y > 0)) return 1;
    const float by_width  = std::log2(screen.x / reference_resolution->x);
    const float by_height = std::log2(screen.y / reference_resolution->y);
    const float match     = clamp01(match_width_or_height);
    return std::exp2(by_width + (by_height - by_width) * match);
}

Vec2 Canvas::size() const {
    auto extent = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    if (in_world) return {extent(world_size->x), extent(world_size->y)};
    return ui(engine()).screen_size() / scale_factor();
}

bool Canvas::is_root() const {
    for (SceneObject* o = object().parent(); o; o = o->parent())
        if (Canvas* c = o->get<Canvas>(); c && c->is_live()) return false;
    return true;
}

}  // namespace engine
