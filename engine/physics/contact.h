#pragma once
// What a collision tells each side on the first contact of a pair.
#include "engine/core/math.h"

namespace engine {

class Collider;
class SceneObject;
class RigidBody;

struct Contact {
    Collider&    other;                     // the other side's collider
    SceneObject& other_object;              // that collider's object
    RigidBody*   other_body = nullptr;      // the body the other collider belongs to, or null
    Vec3         relative_velocity{0};      // the other side's velocity minus this side's, before the step
    Vec3         impulse{0};                // total impulse on this side in the step
    Vec3         point{0};                  // one contact point, in world space
    Vec3         normal{0, 1, 0};           // from the other side towards this side
    int          contact_count = 0;         // contact points of the pair

    float relative_speed() const { return glm::length(relative_velocity); }
};

}  // namespace engine
