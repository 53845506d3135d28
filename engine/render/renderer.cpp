/*
 * Lists a renderer with the current render world while it is enabled, and boxes its mesh in world
 * space.
 */
#include "engine/render/renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/render_world.h"

namespace engine {

void Renderer::on_enable() { render_world().join(*this); }

void Renderer::on_disable() { render_world().leave(*this); }

Bounds Renderer::world_bounds() const {
    const Vec3 p = transform().position();
    if (!mesh) return Bounds{p, p};
    const Bounds& local = mesh->bounds();
    const Mat4    world = transform().world_matrix();
    // Both ends start at one real corner, so the origin is not drawn into the box; the loop then
    // widens it. Corner 5 (binary 101) takes max x, min y, max z.
    Bounds        out{Vec3(world * Vec4(local.min, 1)), Vec3(world * Vec4(local.min, 1))};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 c{(corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                     (corner & 4) ? local.max.z : local.min.z};
        const Vec3 w(world * Vec4(c, 1));
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
    }
    return out;
}

}  // namespace engine
