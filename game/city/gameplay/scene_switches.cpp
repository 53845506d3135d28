/*
 * Applies one-step changes to scene objects that may be missing. The placing and switching
 * functions test their references first. The setters for body and car values go through the lookup
 * functions, so a missing object and a missing component both end as a skipped write.
 */
#include "game/city/gameplay/scene_switches.h"

#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "kits/vehicle/car_controller.h"

namespace city {

void show(const Object& object) {
    if (object) object->set_active(true);
}

void hide(const Object& object) {
    if (object) object->set_active(false);
}

// An object that was inactive before the call ends up active as well.
void restart(const Object& object) {
    if (!object) return;
    object->set_active(false);
    object->set_active(true);
}

Object child(const Object& object, int index) {
    // The sign test comes before the cast, since -1 turned into std::size_t would be a huge
    // number. With 3 children, indices 0 to 2 pass and 3 gives an empty reference.
    if (!object || index < 0 || static_cast<std::size_t>(index) >= object->child_count()) return {};
    return Object(object->child(static_cast<std::size_t>(index)));
}

void move_to(const Object& target, const Object& place) {
    if (!target || !place) return;
    target->transform.set_position(place->transform.position());
    target->transform.set_rotation(place->transform.rotation());
}

void turn_and_move_to(const Object& target, const Object& place) {
    if (!target || !place) return;
    target->transform.set_rotation(place->transform.rotation());
    target->transform.set_position(place->transform.position());
}

// An empty vehicle leaves the marker under its present parent; it does not detach it.
void attach_marker(const Object& marker, const Object& vehicle) {
    if (marker && vehicle) marker->set_parent(vehicle.get(), false);
}

void detach_marker(const Object& marker, bool keep_world) {
    if (marker) marker->set_parent(nullptr, keep_world);
}

// Null stands for both an empty reference and an object without a body, so callers need a single
// test.
engine::RigidBody* body_of(const Object& object) { return object ? object->get<engine::RigidBody>() : nullptr; }

kits::vehicle::CarController* car_controller_of(const Object& object) {
    return object ? object->get<kits::vehicle::CarController>() : nullptr;
}

engine::Animator* animator_of(const Object& object) { return object ? object->get<engine::Animator>() : nullptr; }

void set_kinematic(const Object& object, bool kinematic) {
    if (auto* body = body_of(object)) body->is_kinematic = kinematic;
}

void set_drag(const Object& object, float drag) {
    if (auto* body = body_of(object)) body->drag = drag;
}

void set_engine_running(const Object& car, bool running) {
    if (auto* controller = car_controller_of(car)) controller->engine_running = running;
}

void play_audio(const engine::Ref<engine::AudioSource>& source) {
    if (source) source->play();
}

void pause_audio(const engine::Ref<engine::AudioSource>& source) {
    if (source) source->pause();
}

}  // namespace city
