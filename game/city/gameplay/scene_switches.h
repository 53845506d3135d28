#pragma once
// Small steps the city scene's components repeat: switching objects on and off, reading an entry
// of a per-car or per-mission list, placing one object where another stands, and reaching the
// body, car controller, animator and audio of an object. Every step skips an empty reference or
// an index outside its list, so one missing scene entry costs that step, not the whole operation.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class Animator;
class AudioSource;
class RigidBody;
}  // namespace engine
namespace kits::vehicle {
class CarController;
}

namespace city {

using Object  = engine::Ref<engine::SceneObject>;
using Objects = std::vector<Object>;

// The entry at `index`, or an empty reference when the index lies outside the list.
template <class T>
engine::Ref<T> entry(const std::vector<engine::Ref<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(index)];
}

// The object a component sits on, or empty when the reference is.
template <class T>
Object object_of(const engine::Ref<T>& component) {
    return component ? Object(component->object()) : Object{};
}

// Devices with less memory than this count as low-memory.
inline constexpr int kLowMemoryBelowMb = 7168;

void show(const Object& object);
void hide(const Object& object);
// Deactivates and activates again at once: the object's components restart.
void restart(const Object& object);
// The object's child at `index`, or empty.
Object child(const Object& object, int index);

// Gives `target` the world position, then the rotation, of `place`.
void move_to(const Object& target, const Object& place);
// Gives `target` the world rotation, then the position, of `place`.
void turn_and_move_to(const Object& target, const Object& place);
// Parents `marker` to `vehicle` keeping its local values (it jumps to that offset).
void attach_marker(const Object& marker, const Object& vehicle);
// Detaches `marker`; keep_world keeps its world placement, otherwise its local values become
// world values.
void detach_marker(const Object& marker, bool keep_world);

engine::RigidBody*          body_of(const Object& object);
kits::vehicle::CarController* car_controller_of(const Object& object);
engine::Animator*           animator_of(const Object& object);

void set_kinematic(const Object& object, bool kinematic);
void set_drag(const Object& object, float drag);
void set_engine_running(const Object& car, bool running);

void play_audio(const engine::Ref<engine::AudioSource>& source);
void pause_audio(const engine::Ref<engine::AudioSource>& source);

}  // namespace city
