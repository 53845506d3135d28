/*
 * Keeps a child camera above a body, looking straight down, and converts world positions to map
 * coordinates. draw_into and stop_drawing set drawing_ and target_, and sync_render_camera passes
 * them on to the camera. While drawing, on_late_update moves the camera after the body.
 * view_rotation and map_point share heading, so markers line up with the picture.
 */
#include "kits/minimap/minimap_camera.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace kits::minimap {

void MinimapCamera::on_enable() { sync_render_camera(); }
void MinimapCamera::on_start() { sync_render_camera(); }  // a view child added after this component

void MinimapCamera::on_late_update() {
    if (auto* view = render_camera(); view && drawing_) place_render_camera(*view);
}

// Only the body's children are searched: a camera on the body itself would drag the body along.
engine::Camera* MinimapCamera::render_camera() {
    // The first camera found is kept in camera, so the search runs again only while that reference
    // is empty.
    if (!camera)
        for (const auto& child : object().children())
            if (auto* found = child->get_in_children<engine::Camera>(true)) {
                camera = found;
                break;
            }
    if (camera && &camera->object() == &object()) {
        engine::log_error("MinimapCamera on '" + object().name +
                          "': its render camera must sit on a child object, not on the body; not used");
        camera = {};
    }
    return camera.get();
}

void MinimapCamera::draw_into(std::shared_ptr<engine::RenderTexture> target) {
    drawing_ = true;
    target_  = std::move(target);
    sync_render_camera();
}

void MinimapCamera::stop_drawing() {
    drawing_ = false;
    target_.reset();
    sync_render_camera();
}

// The render camera draws only while this view is shown, so that the bodies' other minimap
// cameras never draw over the screen.
void MinimapCamera::sync_render_camera() {
    engine::Camera* view = render_camera();
    if (!view) return;
    // An idle camera loses its target and is disabled. An active one is placed before it is
    // enabled, so it doesn't draw from an old position.
    view->target = drawing_ ? target_ : nullptr;
    if (drawing_) place_render_camera(*view);
    view->set_enabled(drawing_);
}

void MinimapCamera::place_render_camera(engine::Camera& view) {
    view.projection = engine::Projection::orthographic;
    view.ortho_size = size;
    view.transform().set_position_and_rotation(eye_position(), view_rotation());
}

float MinimapCamera::heading() const {
    // A fixed heading of 0 keeps the map aligned with the world axes while the body turns.
    if (!turn_with_body) return 0;
    const engine::Vec3 f = transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

engine::Vec3 MinimapCamera::eye_position() const { return transform().position() + engine::Vec3(0, height, 0); }

// Pitching by 90 degrees looks straight down, and the yaw puts the heading at the top of the
// picture.
engine::Quat MinimapCamera::view_rotation() const { return engine::euler(90, heading(), 0); }

engine::Vec2 MinimapCamera::map_point(const engine::Vec3& world) const {
    const engine::Vec3 offset = world - transform().position();
    const engine::Quat turn   = engine::euler(0, heading(), 0);
    const engine::Vec3 right  = turn * engine::kRight;
    const engine::Vec3 ahead  = turn * engine::kForward;
    // Dividing by size puts the edges at -1 and 1: with size 50, a point 25 units straight ahead
    // on a turning map gives (0, 0.5). Height has no effect, as both axes are level. A size of
    // zero or less counts as 1 to avoid a bad division.
    const float        extent = size > 0 ? size : 1;
    return {glm::dot(offset, right) / extent, glm::dot(offset, ahead) / extent};
}

bool MinimapCamera::shows(const engine::Vec3& world) const {
    const engine::Vec2 p = map_point(world);
    // The shown area is a square with its edges included, so a corner at (1, 1) counts although it
    // lies farther than size from the body.
    return std::abs(p.x) <= 1 && std::abs(p.y) <= 1;
}

}  // namespace kits::minimap
