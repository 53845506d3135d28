/*
 * Lists the light while enabled and takes its direction from its object's forward axis.
 */
#include "engine/render/light.h"

#include "engine/core/scene_object.h"
#include "engine/render/render_world.h"

namespace engine {

void Light::on_enable() { render_world().join(*this); }

void Light::on_disable() { render_world().leave(*this); }

Vec3 Light::direction() const { return transform().forward(); }

}  // namespace engine
