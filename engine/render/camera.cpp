/*
 * Turns a camera's settings and its object's placement into view and projection matrices, and
 * lists or unlists the camera with the render world as it is enabled or disabled.
 * world_to_viewport chains the two matrices, so its answer follows the same clamped planes and
 * field of view. Out-of-range settings are corrected on a local copy at use, leaving the public
 * fields as they were set.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/render_world.h"

namespace engine {

void Camera::on_enable() { render_world().join(*this); }

void Camera::on_disable() { render_world().leave(*this); }

void Camera::set_viewport(ViewportRect r) {
    auto unit = [](float v) { return std::isfinite(v) ? clamp01(v) : 0.0f; };
    r.x      = unit(r.x);
    r.y      = unit(r.y);
    // Cut to the room left beside the settled origin: x 0.75 with width 0.5 gives width 0.25.
    r.width  = std::min(unit(r.width), 1 - r.x);
    r.height = std::min(unit(r.height), 1 - r.y);
    viewport_ = r;
}

Mat4 Camera::view_matrix() const {
    const Mat4 placement = glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(placement);
}

Mat4 Camera::projection_matrix(float aspect) const {
    // Written as a negated test so that NaN is caught too.
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
    const float n = std::max(near_plane, 1e-4f);
    const float f = std::max(far_plane, n + 1e-3f);
    if (projection == Projection::orthographic) {
        const float h = std::max(ortho_size, 1e-4f);
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fov, 1.0f, 179.0f)), aspect, n, f);
}

Vec3 Camera::world_to_viewport(const Vec3& world, float aspect) const {
    const Vec4 view = view_matrix() * Vec4(world, 1);
    const Vec4 clip = projection_matrix(aspect) * view;
    const float w   = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

}  // namespace engine
