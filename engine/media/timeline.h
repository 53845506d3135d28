#pragma once
// A cut-scene asset: a length, a camera path, captions and object switches. Each switch names its
// object by a path below the player's object (or, failing that, by name in the loaded scenes) or
// holds a Ref; the object is active from `on` until `off` while the timeline plays.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/media/keyframes.h"

namespace engine {

class SceneObject;

struct Caption {
    std::string text;
    double      from = 0;  // shown from this time ...
    double      to   = 0;  // ... until this one (exclusive)
};

struct ObjectSwitch {
    std::string      path;    // used when `target` is empty
    Ref<SceneObject> target;
    double           on  = 0;
    double           off = 0;  // exclusive; at or before `on` the object stays off
};

class Timeline {
public:
    std::string               name;
    double                    length = 0;  // seconds
    KeyTrack<Vec3>            camera_positions;
    KeyTrack<Quat>            camera_rotations;
    std::vector<Caption>      captions;
    std::vector<ObjectSwitch> switches;

    Timeline() = default;
    Timeline(std::string timeline_name, double seconds) : name(std::move(timeline_name)), length(seconds) {}

    Timeline& camera_key(double time, const Vec3& position, const Quat& rotation);
    Timeline& caption(std::string text, double from, double to);
    Timeline& switch_object(std::string path, double on, double off);
    Timeline& switch_object(SceneObject& object, double on, double off);

    // The caption shown at `time`: the last listed one that covers it, or empty.
    std::string caption_at(double time) const;
};

}  // namespace engine
