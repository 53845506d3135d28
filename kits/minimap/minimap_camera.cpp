#include "kits/minimap/minimap_camera.h"

#include <cmath>

#include "engine/core/scene_object.h"

namespace kits::minimap {

void MinimapCamera::on_late_update() {}

float MinimapCamera::heading() const {
    if (!turn_with_body) return 0;
    const engine::Vec3 f = transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

engine::Vec3 MinimapCamera::eye_position() const { return transform().position() + engine::Vec3(0, height, 0); }

engine::Quat MinimapCamera::view_rotation() const { return engine::euler(90, heading(), 0); }

engine::Vec2 MinimapCamera::map_point(const engine::Vec3& world) const {
    const engine::Vec3 offset = world - transform().position();
    const engine::Quat turn   = engine::euler(0, heading(), 0);
    const engine::Vec3 right  = turn * engine::kRight;
    const engine::Vec3 ahead  = turn * engine::kForward;
    const float        extent = size > 0 ? size : 1;
    return {glm::dot(offset, right) / extent, glm::dot(offset, ahead) / extent};
}

bool MinimapCamera::shows(const engine::Vec3& world) const {
    const engine::Vec2 p = map_point(world);
    return std::abs(p.x) <= 1 && std::abs(p.y) <= 1;
}

}  // namespace kits::minimap
