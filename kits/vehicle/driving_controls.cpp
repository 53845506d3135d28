/*
 * Feeds one car per frame with the sum of the on-screen control and, if use_input is set, the
 * keyboard axes. on_update() picks the car through driven_car(), releases the previous one if it
 * differs, then writes the clamped inputs and remembers the car in fed_. The control type is one
 * file-level value shared by all DrivingControls, and it decides which of the pressed or set
 * states is read.
 */
#include "kits/vehicle/driving_controls.h"

#include <string>

#include "engine/core/app_statics.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "kits/character/control_input.h"
#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/vehicle_camera.h"

namespace kits::vehicle {

namespace {

int               current_type = kSteeringWheel;
engine::AppStatic reset_type{[] { current_type = kSteeringWheel; }};

}  // namespace

int DrivingControls::control_type() { return current_type; }

void DrivingControls::set_control_type(int type) {
    // The range test relies on the ControlType values being contiguous from kTouchButtons to
    // kJoystick.
    if (type < kTouchButtons || type > kJoystick) {
        engine::log_warning("DrivingControls: control type " + std::to_string(type) +
                            " is not one of 0 (buttons), 1 (tilt), 2 (steering wheel), 3 (joystick); kept " +
                            std::to_string(current_type));
        return;
    }
    current_type = type;
}

// The scene may hold more than one vehicle camera (a helicopter's too): the one on at the time
// is the driving camera; with none on, the first there is.
VehicleCamera* DrivingControls::camera() const {
    // A camera once found is kept while it exists, even if another is switched on; on_enable()
    // drops it to force a new choice.
    if (!camera_) {
        const auto on = engine().find_all<VehicleCamera>();
        camera_ = engine::Ref<VehicleCamera>(on.empty() ? engine().find_first<VehicleCamera>() : on.front());
    }
    return camera_.get();
}

CarController* DrivingControls::driven_car() const {
    if (car) return car.get();
    if (VehicleCamera* cam = camera())
        if (engine::SceneObject* followed = cam->followed()) {
            // The component lookup is repeated only when the followed object changes or no car is
            // held; a followed object without a car falls through to the player's car.
            if (followed_.get() != followed || !followed_car_) {
                followed_     = engine::Ref<engine::SceneObject>(followed);
                followed_car_ = engine::Ref<CarController>(followed->get<CarController>());
            }
            if (followed_car_) return followed_car_.get();
        }
    return CarController::player_car();
}

void DrivingControls::on_enable() { camera_.reset(); }  // looked up again once shown

float DrivingControls::screen_steer() const {
    switch (current_type) {
        // Left and right held together cancel out: 1 - 1 = 0.
        case kTouchButtons: return (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
        case kTilt: return tilt_;
        case kSteeringWheel: return wheel_;
        case kJoystick: return stick_.x;
        default: return 0;
    }
}

// The joystick's forward push is the gas pedal; the other types have a gas button.
float DrivingControls::screen_throttle() const {
    if (current_type == kJoystick) return stick_.y;
    return gas_ ? 1.0f : 0.0f;
}

void DrivingControls::on_update() {
    CarController* target = driven_car();
    // Runs before the null check, so the old car does not keep its last throttle when there is no
    // new one.
    if (fed_ && fed_.get() != target) on_disable();  // the car changed: the old one lets go
    if (!target) return;
    float steer    = screen_steer();
    float throttle = screen_throttle();
    float brake    = brake_ ? 1.0f : 0.0f;
    if (use_input) {
        steer += character::input_axis("Horizontal");
        throttle += character::input_axis("Vertical");
        if (character::input_key_held("space")) brake = 1;
    }
    // Sources add up before clamping: a wheel at 0.7 plus an axis at 0.5 gives 1, and a gas button
    // against an axis of -1 gives 0.
    target->steer    = engine::clamp(steer, -1, 1);
    target->throttle = engine::clamp(throttle, -1, 1);
    target->brake    = engine::clamp(brake, 0, 1);
    fed_             = target;
}

void DrivingControls::on_disable() {
    if (fed_) {
        fed_->throttle = 0;
        fed_->steer    = 0;
        fed_->brake    = 0;
    }
    fed_ = {};
}

}  // namespace kits::vehicle
