/*
 * Stores clips by their own names and resolves triggers to them in two lookups, from trigger to
 * clip name and from name to clip.
 */
#include "engine/media/animation_controller.h"

namespace engine {

AnimationClip& AnimationController::add_clip(AnimationClip clip) {
    std::string key = clip.name;
    // Replacing a clip assigns into the existing map entry, so pointers handed out earlier by
    // clip() stay valid and show the new clip.
    return clips[key] = std::move(clip);
}

const AnimationClip* AnimationController::clip(const std::string& clip_name) const {
    auto it = clips.find(clip_name);
    return it == clips.end() ? nullptr : &it->second;
}

void AnimationController::add_trigger(std::string trigger, std::string clip_name) {
    triggers[std::move(trigger)] = std::move(clip_name);
}

// Null means either an unknown trigger or one whose clip is absent. The name is resolved only
// here, so triggers may be added before their clips.
const AnimationClip* AnimationController::clip_for_trigger(const std::string& trigger) const {
    auto it = triggers.find(trigger);
    return it == triggers.end() ? nullptr : clip(it->second);
}

}  // namespace engine
