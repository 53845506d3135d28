#include "game/frontend/garage_camera_orbit.h"

#include "engine/core/app_statics.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/input.h"

engine::Ref<GarageCameraOrbit> GarageCameraOrbit::Instance;

namespace {

engine::AppStatic reset_garage_camera_orbit_instance{[] { GarageCameraOrbit::Instance = {}; }};

constexpr float kDragStep = 0.02f;  // the drag factors are per fixed step of pointer movement

// Euler angles come back in [0, 360); a camera tilted up reads near 360 and is taken as negative.
float signed_degrees(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// Limits set the wrong way round in a scene must not be undefined: the lower limit wins.
float clamp_pitch(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

const engine::Touch* first_touch() {
    const auto& touches = engine::input().touches();
    return touches.empty() ? nullptr : &touches.front();
}

bool primary_pressed() {
    const engine::Touch* touch = first_touch();
    return engine::input().pointer_pressed(0) || (touch && touch->phase == engine::TouchPhase::began);
}

bool primary_released() {
    const engine::Touch* touch = first_touch();
    const bool touch_ended = touch && (touch->phase == engine::TouchPhase::ended ||
                                       touch->phase == engine::TouchPhase::cancelled);
    return engine::input().pointer_released(0) || touch_ended;
}

// The primary pointer is down now: mouse button 0 held, or a first touch not yet lifted.
bool primary_held() {
    const engine::Touch* touch = first_touch();
    const bool touch_down = touch && touch->phase != engine::TouchPhase::ended && touch->phase != engine::TouchPhase::cancelled;
    return engine::input().pointer_held(0) || touch_down;
}

// The pointer-movement axes of this frame; a moving first touch counts as pointer movement.
engine::Vec2 pointer_axes() {
    engine::Vec2 axes{engine::input().axis("Mouse X"), engine::input().axis("Mouse Y")};
    if (const engine::Touch* touch = first_touch()) axes += touch->delta * engine::Input::kMouseSensitivity;
    return axes;
}

}  // namespace

void GarageCameraOrbit::on_create() { Instance = this; }

void GarageCameraOrbit::on_start() {
    const engine::Vec3 angles = transform().euler_angles();
    x = angles.y;
    y = signed_degrees(angles.x);
    if (auto* body = object().get<engine::RigidBody>()) body->constraints = engine::Constraints::freeze_rotation;
}

void GarageCameraOrbit::on_late_update() {
    if (!target) return;
    read_pointer();
    y = clamp_pitch(y, yMinLimit, yMaxLimit);
    place_camera();
}

void GarageCameraOrbit::read_pointer() {
    if (primary_pressed()) {
        isDragging = true;
        drag();
    } else if (primary_released()) {
        isDragging = false;
        auto_turn();
    } else if (isDragging && primary_held()) {
        drag();
    } else {
        // A release that never reached the game (let go outside the window) ends the drag too:
        // a pointer that merely moves never turns the camera.
        isDragging = false;
        auto_turn();
    }
}

void GarageCameraOrbit::drag() {
    const engine::Vec2 axes = pointer_axes();
    x += axes.x * xSpeed * kDragStep;
    y -= axes.y * ySpeed * kDragStep;
}

void GarageCameraOrbit::auto_turn() {
    if (autoRotate) x += autoRotateSpeed * static_cast<float>(engine::delta_time());
}

void GarageCameraOrbit::place_camera() {
    const engine::Quat rotation = engine::euler(y, x, 0);
    const engine::Vec3 position = target->transform.position() + rotation * engine::Vec3(0, 0, -distance);
    transform().set_rotation(rotation);
    transform().set_position(position);
}
