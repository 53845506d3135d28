#include "engine/physics/ground_collider.h"

#include <btBulletCollisionCommon.h>

namespace engine {

Collider::ShapeParams GroundCollider::shape_params() const { return {center.x, center.y, center.z, 0, 0, 0, 0, 0}; }

std::unique_ptr<btCollisionShape> GroundCollider::make_shape(const Vec3&) const {
    return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
}

}  // namespace engine
