/*
 * Places a rect in the part of its parent that the current screen reservations leave free.
 * region_box() trims the parent's box, and fitted() either fills that region or scales a
 * design-size box into its centre. The anchoring helpers work apart from this: they rewrite
 * children's anchors for a given design extent, so that a stretched area carries them to its
 * edges.
 */
#include "engine/ui/safe_area.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {

void SafeArea::on_enable() { ui_look_changed(*this); }
void SafeArea::on_disable() { ui_look_changed(*this); }

UiBox SafeArea::region_box(const RectPlacement& parent) const {
    const UiBox outer = parent.box();
    Vec2        low   = outer.min;
    Vec2        high  = outer.max();
    const Canvas* c   = object().get<UiRect>() ? object().get<UiRect>()->canvas() : nullptr;
    // Reservations are in screen pixels and the parent's box in canvas units. At scale factor 2, a
    // bottom banner ending at pixel 100 reaches 50 units, and a margin of 8 puts the lower limit
    // at 58.
    const float   k   = c ? c->scale_factor() : 1.0f;
    bool          centre_seen = false;
    for (const ScreenReservation& r : ui(engine()).reservations()) {
        const Vec2 r_low  = r.screen_box.min / k;
        const Vec2 r_high = r.screen_box.max() / k;
        switch (r.edge) {
            // Taking the tighter limit each time makes the result independent of the order of
            // reservations when several share an edge.
            case ReservedEdge::top: high.y = std::min(high.y, r_low.y - margin); break;
            case ReservedEdge::bottom: low.y = std::max(low.y, r_high.y + margin); break;
            case ReservedEdge::centre:
                centre_seen = true;
                if (region == SafeRegion::left_of_centre) high.x = std::min(high.x, r_low.x - margin);
                if (region == SafeRegion::right_of_centre) low.x = std::max(low.x, r_high.x + margin);
                break;
        }
    }
    // For a parent from 0 to 1280 the left region ends at 384 and the right one starts at 896,
    // unless it was already narrower.
    if (!centre_seen && region == SafeRegion::left_of_centre) high.x = std::min(high.x, outer.min.x + outer.size.x * kSideShare);
    if (!centre_seen && region == SafeRegion::right_of_centre) low.x = std::max(low.x, outer.max().x - outer.size.x * kSideShare);
    // Reservations that meet or overlap leave a region of zero size, never a negative one.
    high = glm::max(high, low);
    return {low, high - low};
}

RectPlacement SafeArea::fitted(const RectPlacement& parent) const {
    const UiBox free = region_box(parent);
    const Vec2  parent_scale = glm::max(parent.scale, Vec2(1e-6f));
    // Written as a negation so that a NaN size, like a zero in either dimension, fills the region
    // unscaled.
    if (!(design_size->x > 0 && design_size->y > 0)) return {free.size / parent_scale, free.min, parent.scale};
    const Vec2  needed = design_size * parent_scale;
    // With parent scale 1, a 1280 x 720 design in a free 1280 x 620 gets fit 0.861 and shows about
    // 1102 wide, with 89 units spare on each side.
    const float fit    = std::min({1.0f, free.size.x / needed.x, free.size.y / needed.y});
    const Vec2  scale  = parent_scale * fit;
    Vec2        size   = design_size;
    // Size is in the rect's own units, before scaling, so the free width is divided by the scale:
    // 1280 / 0.861 gives about 1486.
    if (stretch_width) size.x = std::max(design_size->x, free.size.x / std::max(scale.x, 1e-6f));
    if (stretch_height) size.y = std::max(design_size->y, free.size.y / std::max(scale.y, 1e-6f));
    const Vec2  shown  = size * scale;
    return {size, free.min + (free.size - shown) * 0.5f, scale};
}

namespace {

// Moves the centre-anchored children of `area` that stand more than `centre_band` units from its
// middle along one axis (0: x, 1: y) to the near end of that axis, keeping their place at `design`.
void anchor_to_ends_along(SceneObject& area, int axis, float design, float centre_band) {
    for (auto& child : area.children()) {
        UiRect* r = child->get<UiRect>();
        if (!r) continue;
        if (r->anchor_min == Vec2(0, 0) && r->anchor_max == Vec2(1, 1)) {
            anchor_to_ends_along(*child, axis, design, centre_band);
            continue;
        }
        Vec2 low = r->anchor_min, high = r->anchor_max, at = r->anchored_position;
        if (low[axis] != 0.5f || high[axis] != 0.5f) continue;
        // A child already moved by anchor_to_ends() fails this test, so only running
        // anchor_to_sides() first can move a child along both axes.
        if (axis == 0 && (low.y != 0.5f || high.y != 0.5f)) continue;  // sides: only the fully centred
        if (std::abs(at[axis]) <= centre_band) continue;
        const float end = at[axis] > 0 ? 1.0f : 0.0f;
        low[axis] = high[axis] = end;
        // Shifts the offset by half the design extent to cancel the anchor's move. At width 1280,
        // x = 500 from the centre is 1140; from the right end it becomes -140, again 1140.
        at[axis] += (end > 0 ? -0.5f : 0.5f) * design;
        r->anchor_min        = low;
        r->anchor_max        = high;
        r->anchored_position = at;
    }
}

}  // namespace

void anchor_to_sides(SceneObject& area, float design_width, float centre_band) {
    anchor_to_ends_along(area, 0, design_width, centre_band);
}

void anchor_to_ends(SceneObject& area, float design_height, float centre_band) {
    anchor_to_ends_along(area, 1, design_height, centre_band);
}

}  // namespace engine
