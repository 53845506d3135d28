#pragma once
// A capsule along one local axis: `height` is the full length, caps included (never less than
// the diameter).
#include "engine/physics/collider.h"

namespace engine {

enum class CapsuleAxis { x = 0, y = 1, z = 2 };

class CapsuleCollider : public Collider {
public:
    float       radius    = 0.5f;
    float       height    = 2.0f;
    CapsuleAxis direction = CapsuleAxis::y;

    ShapeParams shape_params() const override;
    std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) const override;
};

}  // namespace engine
