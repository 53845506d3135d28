/*
 * Runs each layer's installer on the given engine in a fixed order, preferences first and input
 * last; a new layer's installer is called here too.
 */
#include "engine/setup.h"

#include "engine/media/audio_mixer.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input.h"
#include "engine/render/render_world.h"
#include "engine/store/preferences.h"
#include "engine/ui/ui_system.h"

namespace engine {

void install_modules(Engine& engine) {
    install_preferences(engine);
    install_audio(engine);
    install_physics(engine);
    install_render(engine);
    install_ui(engine);
    install_input(engine);
}

}  // namespace engine
