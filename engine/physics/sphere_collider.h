#pragma once
// A sphere of `radius` around `center`; the largest scale axis scales the radius.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ShapeParams shape_params() const override;
    std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) const override;
};

}  // namespace engine
