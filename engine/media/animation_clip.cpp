/*
 * Builds clips out of keys and writes their sampled values onto objects. The key methods find or
 * add the track for a path and return the clip, so calls can be chained. apply() then looks up
 * each path below the root and sets local position and rotation there.
 */
#include "engine/media/animation_clip.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/media/object_path.h"

namespace engine {

// The reference points into the vector, so adding a track for another path can invalidate it.
AnimationTrack& AnimationClip::track(const std::string& path) {
    for (auto& t : tracks)
        if (t.path == path) return t;
    tracks.push_back(AnimationTrack{path, {}, {}});
    return tracks.back();
}

AnimationClip& AnimationClip::position_key(const std::string& path, double time, const Vec3& local_position) {
    track(path).positions.add(time, local_position);
    return *this;
}

AnimationClip& AnimationClip::rotation_key(const std::string& path, double time, const Quat& local_rotation) {
    track(path).rotations.add(time, local_rotation);
    return *this;
}

double AnimationClip::duration() const {
    double end = length;
    // The set length can only extend the clip: with a last key at 3.5, a length of 2 gives 3.5 and
    // a length of 5 gives 5.
    for (auto& t : tracks) end = std::max({end, t.positions.end_time(), t.rotations.end_time()});
    return end;
}

void AnimationClip::apply(SceneObject& root, double time) const {
    for (auto& t : tracks) {
        SceneObject* target = find_by_path(root, t.path);
        if (!target) continue;
        // A track without keys leaves that part of the placement alone, so a clip that only
        // rotates keeps the object's position.
        if (!t.positions.empty()) target->transform.set_local_position(t.positions.sample(time));
        if (!t.rotations.empty()) target->transform.set_local_rotation(t.rotations.sample(time));
    }
}

}  // namespace engine
