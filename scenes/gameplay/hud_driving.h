#pragma once
// The on-screen driving controls of each control type, worked by touches as on a phone or by the
// mouse in the window:
//   touch-screen buttons  left, right, gas and brake, held while pressed;
//   tilt                  a strip that a finger slides along, leaning the car as tilting the phone
//                         would (the window has no tilt sensor), with gas and brake;
//   steering wheel        a wheel turned by dragging round its middle, up to `wheel_lock` degrees
//                         either way, its picture turning with it, with gas and brake;
//   joystick              a stick whose sideways push steers and forward push is the gas (pulled
//                         back it reverses), with the brake.
// Only the controls of the kit's current control type show. Each dragged control follows the one
// pointer (the mouse or a finger) that pressed it, so that a second finger can hold the gas, and
// springs back when that pointer lets go. Hidden, or when the type changes, everything is let go.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_rect.h"
#include "kits/vehicle/driving_controls.h"
#include "scenes/gameplay/gameplay_assembly.h"

namespace scenes::city_play {

// A control dragged by one pointer: its base, the knob that shows where it is, and its holder.
struct DraggedControl {
    static constexpr int kNone = -2;  // -1 is the mouse

    engine::Ref<engine::UiRect> base;
    engine::Ref<engine::UiRect> knob;
    int                         pointer    = kNone;
    engine::Vec2                position{0, 0};  // the holder's screen point this frame
    bool                        just_taken = false;

    bool held() const { return pointer != kNone; }
};

class DrivingPad : public engine::Component {
public:
    engine::Ref<kits::vehicle::DrivingControls> controls;
    Object                                      left, right, gas, brake;  // the held buttons
    DraggedControl                              tilt, wheel, stick;
    std::shared_ptr<engine::Texture>            wheel_picture;  // the wheel's picture, painted as turned
    float wheel_lock  = 120;  // degrees the wheel turns for a full lock
    float stick_reach = 60;   // canvas units from the stick's middle for a full push

    void on_update() override;
    void on_disable() override { let_go(); }

    // What each dragged control gives now: -1..1 (the stick's x and y each).
    float        tilt_value() const { return tilt_; }
    float        wheel_value() const { return wheel_lock > 0 ? turned_ / wheel_lock : 0; }
    engine::Vec2 stick_value() const { return stick_; }

private:
    void show_controls_of(int type);
    void follow_tilt();
    void follow_wheel();
    void follow_stick();
    void turn_wheel_picture();
    void let_go();

    int          shown_type_ = -1;
    float        tilt_       = 0;
    float        turned_     = 0;  // degrees the wheel is turned, right positive
    float        last_angle_ = 0;  // the wheel holder's angle round the middle last frame
    float        painted_turn_ = 0;  // degrees the wheel picture shows turned
    engine::Vec2 stick_{0, 0};
};

// Adds the tilt strip, the wheel and the stick to the driving canvas and the pad that works them
// with the canvas's buttons "left", "right", "gas" and "brake".
void build_driving_pad(Assembly& a, SceneObject& canvas, kits::vehicle::DrivingControls& controls);

}  // namespace scenes::city_play
