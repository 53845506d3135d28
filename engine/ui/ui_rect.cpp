/*
 * Works out where a rect sits by climbing the parents to a root canvas, or to the top, and
 * applying anchors, pivot and scale on the way back down. Placements are not kept here: each
 * size() or canvas_box() climbs again, while a caller that knows the parent's placement can go
 * straight to placement_in().
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/safe_area.h"

namespace engine {

namespace {

// A root canvas covers the whole screen in its own units.
RectPlacement canvas_placement(const Canvas& canvas) { return {canvas.size(), {0, 0}, {1, 1}}; }

// `c` when it is a live root canvas, else null.
const Canvas* live_root(const Canvas* c) { return c && c->is_live() && c->is_root() ? c : nullptr; }

const Canvas* root_canvas_on(const SceneObject& o) { return live_root(o.get<Canvas>()); }

// The placement that children of `o` are laid out in.
RectPlacement inner_placement(const SceneObject& o);

RectPlacement placement_above(const SceneObject& o) {
    return o.parent() ? inner_placement(*o.parent()) : RectPlacement{};
}

// The root canvas is asked first, which ends the climb even when its object has a UiRect too.
RectPlacement inner_placement(const SceneObject& o) {
    if (const Canvas* c = root_canvas_on(o)) return canvas_placement(*c);
    if (const UiRect* r = o.get<UiRect>()) return r->placement();
    return placement_above(o);
}

}  // namespace

void UiRect::on_enable() { ui_structure_changed(*this); }
void UiRect::on_disable() { ui_structure_changed(*this); }

void UiRect::set_size(const Vec2& size) {
    const RectPlacement parent = placement_above(object());
    // Solves the size formula for size_delta: a width of 200 in a parent 800 wide with anchors 0
    // and 1 gives 200 - 800 = -600.
    size_delta                 = size - (anchor_max - anchor_min) * parent.size;
}

void UiRect::fill_parent() {
    anchor_min        = {0, 0};
    anchor_max        = {1, 1};
    anchored_position = {0, 0};
    size_delta        = {0, 0};
}

RectPlacement UiRect::placement() const { return placement_in(placement_above(object())); }

RectPlacement UiRect::placement_in(const RectPlacement& parent) const {
    // A live root canvas, then an enabled safe area, decides the placement alone; the rect's own
    // values are not read.
    if (const Canvas* c = live_root(own_canvas_.on(object()))) return canvas_placement(*c);
    if (const SafeArea* safe = own_safe_area_.on(object()); safe && safe->enabled()) return safe->fitted(parent);
    const Vec2 size        = (anchor_max - anchor_min) * parent.size + size_delta;
    const Vec2 reference   = parent.size * (anchor_min + (anchor_max - anchor_min) * pivot);
    const Vec2 pivot_point = reference + anchored_position;
    const Vec3 s3          = transform().local_scale();
    const Vec2 scale(s3.x, s3.y);
    // The size stays unscaled while the origin shifts so that the pivot holds still: in a parent
    // 800 wide, a stretched rect with size_delta -20 is 780 wide, and at scale 0.5 its origin is
    // 400 - 780 * 0.5 * 0.5 = 205, so its box spans 205 to 595.
    return {size, parent.origin + (pivot_point - size * pivot * scale) * parent.scale, scale * parent.scale};
}

UiBox UiRect::screen_box() const {
    const UiBox  box = canvas_box();
    const Canvas* c  = canvas();
    const float   k  = c ? c->scale_factor() : 1.0f;
    return {box.min * k, box.size * k};
}

Canvas* UiRect::canvas() const {
    Canvas* found = nullptr;
    // Climbs to the top so that the outermost live canvas wins.
    for (SceneObject* o = &object(); o; o = o->parent())
        if (Canvas* c = o->get<Canvas>(); c && c->is_live()) found = c;
    return found;
}

const UiRect* UiRect::parent_rect() const {
    return object().parent() ? object().parent()->get_in_parents<UiRect>() : nullptr;
}

}  // namespace engine
