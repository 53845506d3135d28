/*
 * Gives a sphere collider its parameters and its Bullet shape.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

Collider::ShapeParams SphereCollider::shape_params() const {
    return {center.x, center.y, center.z, radius, 0, 0, 0, 0};
}

std::unique_ptr<btCollisionShape> SphereCollider::make_shape(const Vec3& scale) const {
    Vec3  s = glm::abs(scale);
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; the floor keeps a zero radius or scale from making
    // an empty sphere.
    float r = std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), 1e-4f);
    return std::make_unique<btSphereShape>(r);
}

}  // namespace engine
