/*
 * Moves a clock forward each update and applies the timeline's state at that time: camera, then
 * caption, then switches. State comes from the current time alone, so a caption or switch span
 * that falls between two updates is skipped. The caption callback and the switches may lead to
 * stop being called, so playing_ is read again after they run.
 */
#include "engine/media/timeline_player.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/media/object_path.h"

namespace engine {

void TimelinePlayer::on_enable() { play(); }

void TimelinePlayer::on_disable() { stop(); }

void TimelinePlayer::on_update() {
    if (!playing_ || !timeline) return;
    time_ = std::min(time_ + delta_time(), std::max(timeline->length, 0.0));
    apply(time_);
    if (!playing_) return;  // a switch or a caption listener stopped it
    if (time_ + Time::kWaitTolerance < timeline->length) return;
    // Cleared before the event so that a listener may call play again without its new run being
    // ended here.
    playing_ = false;
    on_finished.invoke();
}

void TimelinePlayer::play() {
    time_         = 0;
    // Forgetting the last caption makes the first apply send one even when the text is empty or
    // unchanged.
    caption_sent_ = false;
    playing_      = timeline != nullptr;
    if (playing_) apply(0);
}

// The camera, the last caption and the switched objects stay as they were last applied.
void TimelinePlayer::stop() { playing_ = false; }

void TimelinePlayer::apply(double at) {
    if (camera && !timeline->camera_positions.empty())
        camera->transform.set_position(timeline->camera_positions.sample(at));
    if (camera && !timeline->camera_rotations.empty())
        camera->transform.set_rotation(timeline->camera_rotations.sample(at));
    show_caption(at);
    apply_switches(at);
}

void TimelinePlayer::apply_switches(double at) {
    for (const ObjectSwitch& s : timeline->switches) {
        SceneObject* target = resolve(s);
        if (!target) continue;
        const bool on = at >= s.on && at < s.off;
        // Targets already in the wanted state are left alone, since this runs on every update.
        if (target->active_self() != on) target->set_active(on);
        if (!playing_) return;  // a switch deactivated this player's own object
    }
}

void TimelinePlayer::show_caption(double at) {
    std::string text = timeline->caption_at(at);
    if (caption_sent_ && text == caption_shown_) return;
    caption_shown_ = std::move(text);
    caption_sent_  = true;
    if (caption_text) caption_text(caption_shown_);
}

SceneObject* TimelinePlayer::resolve(const ObjectSwitch& s) {
    if (s.target) return s.target.get();
    if (s.path.empty()) return nullptr;
    SceneObject* found = find_by_path(object(), s.path);
    // A path made only of slashes ends at the player's own object; that counts as not found, and
    // the search by name follows.
    if (found == &object()) found = nullptr;
    if (!found) found = engine().find_object(s.path);
    // The lookup repeats on every update while the object is missing, so each path is remembered
    // and warned about once per player.
    if (!found && std::find(missing_warned_.begin(), missing_warned_.end(), s.path) == missing_warned_.end()) {
        missing_warned_.push_back(s.path);
        log_warning("Timeline \"" + timeline->name + "\" on " + object().name + ": no object \"" + s.path +
                    "\" to switch.");
    }
    return found;
}

}  // namespace engine
