/*
 * Fills a timeline through calls that return it for chaining, and finds the caption for a given
 * time. Times are stored as given, without checks against the length.
 */
#include "engine/media/timeline.h"

#include "engine/core/scene_object.h"

namespace engine {

Timeline& Timeline::camera_key(double time, const Vec3& position, const Quat& rotation) {
    camera_positions.add(time, position);
    camera_rotations.add(time, rotation);
    return *this;
}

Timeline& Timeline::caption(std::string text, double from, double to) {
    captions.push_back(Caption{std::move(text), from, to});
    return *this;
}

Timeline& Timeline::switch_object(std::string path, double on, double off) {
    switches.push_back(ObjectSwitch{std::move(path), {}, on, off});
    return *this;
}

Timeline& Timeline::switch_object(SceneObject& object, double on, double off) {
    switches.push_back(ObjectSwitch{{}, Ref<SceneObject>(object), on, off});
    return *this;
}

std::string Timeline::caption_at(double time) const {
    std::string shown;
    // The search runs through the whole list so that later captions win: with one from 0 to 5 and
    // a second from 3 to 4, time 3.5 shows the second and time 4 the first again.
    for (auto& c : captions)
        if (time >= c.from && time < c.to) shown = c.text;
    return shown;
}

}  // namespace engine
