/*
 * Sets the sky material's rotation from total game time on every update, and does nothing without
 * a sky material.
 */
#include "game/city/life/skybox_rotator.h"

#include "engine/core/time.h"
#include "engine/render/render_world.h"

namespace {

constexpr char kRotation[] = "_Rotation";

}  // namespace

void SkyboxRotator::on_update() {
    if (auto sky = engine::sky_material()) sky->set_float(kRotation, static_cast<float>(engine::scaled_time() * rotationSpeed));
}
