/*
 * Swaps the component's object for a copy of playablePrefab, which is placed and scaled from this
 * object's transform before the object is deactivated.
 */
#include "game/city/life/traffichandler.h"

#include "engine/core/app_statics.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

engine::Ref<traffichandler> traffichandler::instance;

namespace {

engine::AppStatic reset_traffichandler_instance{[] { traffichandler::instance = {}; }};

}  // namespace

void traffichandler::on_create() { instance = this; }

void traffichandler::ActivatePlayable() {
    // Returning here keeps the object active, so it is not hidden without a replacement.
    if (!playablePrefab) {
        engine::log_error(object().name + ": playablePrefab assign karo!");
        return;
    }
    const engine::Vec3 at = transform().position() + engine::kUp * spawnYOffset;
    engine::SceneObject& copy = engine().instantiate(playablePrefab, at, transform().rotation());
    copy.transform.set_local_scale(transform().local_scale());
    object().set_active(false);
}
