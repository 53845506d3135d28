/*
 * Builds a Bullet capsule from radius and full height, scaling the length by its own axis and the
 * radius by the other two.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

Collider::ShapeParams CapsuleCollider::shape_params() const {
    return {center.x, center.y, center.z, radius, height, float(int(direction)), 0, 0};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(const Vec3& scale) const {
    Vec3  s    = glm::abs(scale);
    int   axis = std::clamp(int(direction), 0, 2);
    float along = s[axis];
    // A capsule stays round, so the larger cross scale wins. With the defaults and scale (1, 2,
    // 3), the radius is 0.5 * 3 = 1.5 and the straight part 2 * 2 - 3 = 1.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r      = std::max(std::abs(radius) * across, 1e-4f);
    // Bullet's height is the straight part between the caps.
    float straight = std::max(std::abs(height) * along - 2 * r, 0.0f);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, straight);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, straight);
        default: return std::make_unique<btCapsuleShape>(r, straight);
    }
}

}  // namespace engine
