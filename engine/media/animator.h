#pragma once
// Plays the clips of an animation controller on its object's children. The controller may be
// empty: then the animator does nothing and never fails. Assigning a controller, or the animator
// becoming live again, starts the controller's entry clip from its beginning. Keys are sampled in
// on_update with scaled time, so a disabled animator holds its pose.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/media/animation_controller.h"

namespace engine {

class Animator : public Component {
public:
    const std::shared_ptr<AnimationController>& controller() const { return controller_; }
    void set_controller(std::shared_ptr<AnimationController> controller);

    void on_enable() override;
    void on_update() override;

    // Starts the clip the trigger maps to. An unknown trigger logs a warning; without a
    // controller nothing happens.
    void fire_trigger(const std::string& trigger);
    // Starts a clip of the controller by name (a warning when there is no such clip).
    void play(const std::string& clip_name);

    const std::string& current_clip() const { return current_; }  // empty when none
    double             clip_time() const { return time_; }
    // A clip is running: looping, or not yet at its end.
    bool               is_playing() const;

private:
    void start(const AnimationClip* clip);
    const AnimationClip* running_clip() const;

    std::shared_ptr<AnimationController> controller_;
    std::string                          current_;
    double                               time_ = 0;
};

}  // namespace engine
