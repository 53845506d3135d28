/*
 * Picks one clip at random, assigns it to the given source and plays it. An empty list is reported
 * even when isaudiosource is false, as that test comes first.
 */
#include "game/shell/click_sound.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace shell {

void play_click_sound(bool isaudiosource, const std::vector<std::shared_ptr<engine::AudioClip>>& clickSounds,
                      const engine::Ref<engine::AudioSource>& audioSource) {
    if (clickSounds.empty()) {
        engine::log_warning(kNoClickClips);
        return;
    }
    if (!isaudiosource) return;
    if (!audioSource) {
        engine::log_error("Click sound: the audio source is not set");
        return;
    }
    // With 3 clips the index must be 0 to 2, so this relies on range excluding its upper bound.
    const int pick     = engine::Engine::current().random().range(0, static_cast<int>(clickSounds.size()));
    audioSource->clip  = clickSounds[static_cast<std::size_t>(pick)];
    if (audioSource->clip) audioSource->play();
    else engine::log_warning(kNoClipAssigned);
}

}  // namespace shell
