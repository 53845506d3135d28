/*
 * Keeps the name of the current clip and a time, and poses the object's children from them on
 * every update. Enabling, assigning a controller, triggers and play() all end in start(), which
 * sets that name and rewinds. The clip is looked up by name at each use, so no pointer into the
 * controller is held between frames.
 */
#include "engine/media/animator.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

void Animator::set_controller(std::shared_ptr<AnimationController> controller) {
    controller_ = std::move(controller);
    start(controller_ && !controller_->entry_clip.empty() ? controller_->clip(controller_->entry_clip) : nullptr);
}

void Animator::on_enable() {
    start(controller_ && !controller_->entry_clip.empty() ? controller_->clip(controller_->entry_clip) : nullptr);
}

void Animator::on_update() {
    const AnimationClip* clip = running_clip();
    if (!clip) return;
    // Time moves before sampling, so the first update after a start shows the pose one frame in,
    // not the one at 0.
    time_ += delta_time();
    const double length = clip->duration();
    // Keeps the overshoot: at length 2, a time of 2.25 becomes 0.25. The length test avoids fmod
    // by zero, which gives NaN.
    if (clip->loop && length > 0 && time_ >= length) time_ = std::fmod(time_, length);
    // A clip that doesn't loop is applied at its end on every later update, holding its last pose
    // over other changes to the keyed values.
    clip->apply(object(), clip->loop ? time_ : std::min(time_, length));
}

void Animator::fire_trigger(const std::string& trigger) {
    if (!controller_) return;
    const AnimationClip* clip = controller_->clip_for_trigger(trigger);
    if (!clip) {
        log_warning("Animator on " + object().name + ": controller \"" + controller_->name +
                    "\" has no trigger \"" + trigger + "\".");
        return;
    }
    start(clip);
}

void Animator::play(const std::string& clip_name) {
    if (!controller_) return;
    const AnimationClip* clip = controller_->clip(clip_name);
    if (!clip) {
        log_warning("Animator on " + object().name + ": controller \"" + controller_->name +
                    "\" has no clip \"" + clip_name + "\".");
        return;
    }
    start(clip);
}

bool Animator::is_playing() const {
    const AnimationClip* clip = running_clip();
    // The tolerance counts a clip as finished when rounding leaves its time just short of the end.
    return clip && (clip->loop || time_ + Time::kWaitTolerance < clip->duration());
}

// A null clip clears the name, so updates stop and the objects stay as last posed. The name stored
// must also be the clip's key in the controller, as add_clip() makes it.
void Animator::start(const AnimationClip* clip) {
    current_ = clip ? clip->name : std::string{};
    time_    = 0;
}

const AnimationClip* Animator::running_clip() const {
    return controller_ && !current_.empty() ? controller_->clip(current_) : nullptr;
}

}  // namespace engine
