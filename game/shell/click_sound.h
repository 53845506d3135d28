#pragma once
// The click-sound rule of the start-up screens and the main menu: while clicks are on and there
// are clips, one clip chosen uniformly at random is given to the source and played; an empty clip
// list or a chosen clip that is missing is reported as a warning.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"

namespace shell {

inline constexpr const char* kNoClickClips   = "No AudioClips available in the clickSounds array.";
inline constexpr const char* kNoClipAssigned = "AudioSource does not have an AudioClip assigned.";

void play_click_sound(bool isaudiosource, const std::vector<std::shared_ptr<engine::AudioClip>>& clickSounds,
                      const engine::Ref<engine::AudioSource>& audioSource);

}  // namespace shell
