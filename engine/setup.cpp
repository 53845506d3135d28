#include "engine/setup.h"

#include "engine/media/audio_mixer.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_world.h"
#include "engine/store/preferences.h"

namespace engine {

void install_modules(Engine& engine) {
    install_preferences(engine);
    install_audio(engine);
    install_physics(engine);
    install_render(engine);
}

}  // namespace engine
