/*
 * Keeps a picture filling its parent rect undistorted: every update recomputes the covering size,
 * pins both anchors to the centre, and writes only values that differ.
 */
#include "scenes/picture_cover.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace scenes {

engine::Vec2 covering_size(engine::Vec2 area, float aspect) {
    // Written as a negation so a NaN aspect is rejected too.
    if (!(aspect > 0) || area.x <= 0 || area.y <= 0) return area;
    // With aspect 16:9, a 1080x1920 area keeps its height and becomes about 3413 wide.
    return area.x / area.y > aspect ? engine::Vec2(area.x, area.x / aspect) : engine::Vec2(area.y * aspect, area.y);
}

void PictureCover::on_update() {
    auto* rect = object().get<engine::UiRect>();
    if (!rect) return;
    const engine::UiRect* parent = rect->parent_rect();
    if (!parent) return;
    const engine::Vec2 wanted = covering_size(parent->size(), aspect);
    if (rect->anchor_min != engine::Vec2(0.5f, 0.5f) || rect->anchor_max != engine::Vec2(0.5f, 0.5f)) {
        rect->anchor_min = engine::Vec2(0.5f, 0.5f);
        rect->anchor_max = engine::Vec2(0.5f, 0.5f);
    }
    if (rect->size_delta != wanted) rect->size_delta = wanted;
}

}  // namespace scenes
