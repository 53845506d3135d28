#include "engine/physics/ground_collider.h"

#include <btBulletCollisionCommon.h>

namespace engine {

Collider::ShapeParams GroundCollider::shape_params() const { return {center.x, center.y, center.z, 0, 0, 0, 0, 0}; }

namespace {

// The plane's own bounds are endless (1e18 across), which leaves the broadphase's tree unable to
// tell its branches apart: every ray and every moved box then walks most of it. The ground's box
// is bounded instead, far beyond any city (10 km each way, 100 m deep, a hand's breadth above);
// contacts are still tested against the endless plane.
constexpr float kReach = 1e4f;
constexpr float kDepth = 100;
constexpr float kAbove = 0.1f;

struct BoundedPlane : btStaticPlaneShape {
    BoundedPlane() : btStaticPlaneShape(btVector3(0, 1, 0), 0) {}
    void getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const override {
        btTransformAabb(btVector3(-kReach, -kDepth, -kReach), btVector3(kReach, kAbove, kReach), 0, t, lo, hi);
    }
};

}  // namespace

std::unique_ptr<btCollisionShape> GroundCollider::make_shape(const Vec3&) const {
    return std::make_unique<BoundedPlane>();
}

}  // namespace engine
