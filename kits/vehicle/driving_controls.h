#pragma once
// The on-screen driving controls: while their object is shown they feed one car's throttle,
// steering and brake from the input ("Vertical", "Horizontal", "space" for the brake) and from
// the on-screen control of the kit's global control type:
//   0 touch-screen buttons (gas, brake, left, right), 1 tilt, 2 steering wheel, 3 joystick.
// The control type lives for the app run (default: the steering wheel). Hidden, the controls
// release the car's inputs.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace kits::vehicle {

class CarController;
class VehicleCamera;

enum ControlType { kTouchButtons = 0, kTilt = 1, kSteeringWheel = 2, kJoystick = 3 };

class DrivingControls : public engine::Component {
public:
    engine::Ref<CarController> car;   // empty: the vehicle camera's car, else the player's car
    bool use_input = true;            // read the keyboard axes as well

    static int  control_type();
    // 0..3; anything else is refused with a warning and leaves the type as it was.
    static void set_control_type(int type);

    void on_enable() override;
    void on_update() override;
    void on_disable() override;

    // The on-screen controls (what the pointer or a test presses).
    void press_gas(bool down) { gas_ = down; }
    void press_brake(bool down) { brake_ = down; }
    void press_left(bool down) { left_ = down; }
    void press_right(bool down) { right_ = down; }
    void set_wheel(float turn) { wheel_ = turn; }            // -1..1, steering wheel
    void set_tilt(float tilt) { tilt_ = tilt; }              // -1..1, the device's sideways tilt
    void set_joystick(engine::Vec2 stick) { stick_ = stick; } // -1..1 each

    // The car fed now, or null.
    CarController* driven_car() const;

private:
    float          screen_steer() const;
    float          screen_throttle() const;
    VehicleCamera* camera() const;

    bool         gas_ = false, brake_ = false, left_ = false, right_ = false;
    float        wheel_ = 0, tilt_ = 0;
    engine::Vec2 stick_{0, 0};
    engine::Ref<CarController> fed_;  // the car given inputs last frame, released when hidden
    // Held rather than searched for each frame: the scene's vehicle camera (looked up when first
    // needed after being shown, and again while there is none), and the car on the object it follows.
    mutable engine::Ref<VehicleCamera>       camera_;
    mutable engine::Ref<engine::SceneObject> followed_;
    mutable engine::Ref<CarController>       followed_car_;
};

}  // namespace kits::vehicle
