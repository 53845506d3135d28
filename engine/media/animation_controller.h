#pragma once
// An animation asset: named clips, the clip an animator starts with (the entry clip, may be
// empty) and triggers that each name the clip they start.
#include <map>
#include <memory>
#include <string>

#include "engine/media/animation_clip.h"

namespace engine {

class AnimationController {
public:
    std::string                          name;
    std::map<std::string, AnimationClip> clips;
    std::map<std::string, std::string>   triggers;    // trigger name -> clip name
    std::string                          entry_clip;  // played on assignment and activation

    AnimationController() = default;
    explicit AnimationController(std::string controller_name) : name(std::move(controller_name)) {}

    AnimationClip&       add_clip(AnimationClip clip);  // replaces a clip of the same name
    const AnimationClip* clip(const std::string& clip_name) const;
    void                 add_trigger(std::string trigger, std::string clip_name);
    const AnimationClip* clip_for_trigger(const std::string& trigger) const;
};

}  // namespace engine
