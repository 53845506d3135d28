#include "engine/setup.h"

#include "engine/media/audio_mixer.h"
#include "engine/store/preferences.h"

namespace engine {

void install_modules(Engine& engine) {
    install_preferences(engine);
    install_audio(engine);
}

}  // namespace engine
