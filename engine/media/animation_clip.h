#pragma once
// A named clip of keyed local placements: per child path (relative to the animated object) a
// position track and a rotation track. Its length is the latest key unless set longer.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/media/keyframes.h"

namespace engine {

class SceneObject;

struct AnimationTrack {
    std::string    path;       // child path below the animated object; empty: the object itself
    KeyTrack<Vec3> positions;  // local positions
    KeyTrack<Quat> rotations;  // local rotations
};

class AnimationClip {
public:
    std::string                 name;
    bool                        loop   = false;
    double                      length = 0;  // seconds; at least the last key's time
    std::vector<AnimationTrack> tracks;

    AnimationClip() = default;
    explicit AnimationClip(std::string clip_name, bool looping = false) : name(std::move(clip_name)), loop(looping) {}

    AnimationTrack& track(const std::string& path);  // found or added
    AnimationClip&  position_key(const std::string& path, double time, const Vec3& local_position);
    AnimationClip&  rotation_key(const std::string& path, double time, const Quat& local_rotation);
    double          duration() const;

    // Applies the clip at `time` to the objects below `root`; paths that lead nowhere are skipped.
    void apply(SceneObject& root, double time) const;
};

}  // namespace engine
