#include "engine/physics/box_collider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

Collider::ShapeParams BoxCollider::shape_params() const {
    return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
}

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(const Vec3& scale) const {
    Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(1e-4f));
    auto box  = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps the margin inside the box; a thin box needs a thinner one.
    box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
    return box;
}

}  // namespace engine
