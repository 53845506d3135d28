#pragma once
// One hit of a ray against the physics world.
#include "engine/core/math.h"

namespace engine {

class Collider;

struct RaycastHit {
    float     distance = 0;   // from the ray's origin
    Vec3      point{0};
    Vec3      normal{0, 1, 0};
    Collider* collider = nullptr;
};

enum class QueryTriggers { include, ignore };

}  // namespace engine
