#pragma once
// A box of `size` (full edge lengths) around `center`.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};

    ShapeParams shape_params() const override;
    std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) const override;
};

}  // namespace engine
