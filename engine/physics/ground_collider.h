#pragma once
// The ground: an endless static plane through the object's position (plus `center`), facing the
// object's up. It never joins a body. Its broadphase box reaches 10 km each way and 100 m down.
#include "engine/physics/collider.h"

namespace engine {

class GroundCollider : public Collider {
public:
    ShapeParams shape_params() const override;
    std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) const override;
    bool always_static() const override { return true; }
};

}  // namespace engine
