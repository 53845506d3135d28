/*
 * Enters the physics world on enable and leaves it on disable, or on destruction if still joined.
 */
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Constructor and destructor are defined here because the unique_ptr members need Bullet's
// complete types, which the header only declares.
Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->leave(*this);
}

void Collider::on_enable() { physics(engine()).join(*this); }

void Collider::on_disable() {
    if (world_) world_->leave(*this);
}

}  // namespace engine
