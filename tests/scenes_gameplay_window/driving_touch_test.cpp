// The city's on-screen driving controls of each control type, worked in the window through SDL's
// own events: two fingers as on a phone (one on the gas, one steering), or the mouse. The car
// drives off and turns the way it is steered, and lets go when the fingers lift.
#include <cmath>

#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/driving_controls.h"
#include "scenes/gameplay/hud_driving.h"
#include "tests/scenes_gameplay_window/city_window.h"
#include "tests/support/case_name.h"

namespace {

using engine::Vec2;
using kits::vehicle::DrivingControls;

// How a control is worked: held where it is pressed, slid sideways, turned round its middle, or
// pushed forwards and to the right.
enum class Gesture { hold, slide, turn, push };

struct DriveCase {
    const char* name;
    int         type;        // the kit's control type
    const char* steering;    // the control that steers
    Gesture     gesture;
    bool        gas_button;  // a second finger (or the "w" key with the mouse) on the gas
    bool        mouse;       // the mouse instead of fingers
};

class DrivingByTouch : public city_window::CityWindowTest, public ::testing::WithParamInterface<DriveCase> {
protected:
    void SetUp() override {
        CityWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        city->car_enter();
        run_seconds(2);
        ASSERT_TRUE(city->rcc_canvas->active_in_hierarchy()) << "driving";
        car = city->cars[std::size_t(city->carno)]->get<kits::vehicle::CarController>();
        ASSERT_NE(car, nullptr);
    }

    void press(const Vec2& at) { pointer_down(at, GetParam().mouse); }
    void drag(const Vec2& to) { pointer_move(to, GetParam().mouse); }
    void lift(const Vec2& at) { pointer_up(at, GetParam().mouse); }

    // Works the steering control; returns where the pointer ends.
    Vec2 steer_right(const DriveCase& c) {
        const Vec2 mid = middle_of(c.steering), size = size_of(c.steering);
        switch (c.gesture) {
            case Gesture::hold: press(mid); return mid;
            case Gesture::slide: {
                press(mid);
                const Vec2 end = mid + Vec2(size.x * 0.4f, 0);
                drag(end);
                return end;
            }
            case Gesture::turn: {  // from the top of the wheel a quarter round to its right
                const float r = size.y * 0.4f;
                press(mid + Vec2(0, r));
                Vec2 at = mid;
                for (int step = 1; step <= 6; ++step) {
                    const float a = float(step) * 15 * 3.14159265f / 180;
                    drag(at = mid + r * Vec2(std::sin(a), std::cos(a)));
                }
                return at;
            }
            case Gesture::push: {
                press(mid);
                const Vec2 end = mid + Vec2(size.x * 0.35f, size.y * 0.35f);
                drag(end);
                return end;
            }
        }
        return mid;
    }

    // Whether the wheel's picture shows a spoke pointing that many degrees clockwise from straight
    // down, sampled halfway between the hub and the rim.
    bool spoke_shown_at(float degrees) {
        const auto* pad = city->rcc_canvas->get<scenes::city_play::DrivingPad>();
        if (!pad || !pad->wheel_picture) return false;
        const engine::Texture& picture = *pad->wheel_picture;
        const float            a       = glm::radians(90 + degrees), reach = picture.width * 0.25f;  // rows run down
        const int x = int(picture.width * 0.5f + reach * std::cos(a)), y = int(picture.height * 0.5f + reach * std::sin(a));
        return picture.pixel(x, y).a > 128;
    }

    static float heading_of(const engine::SceneObject& o) {
        const engine::Vec3 f = o.transform.forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    kits::vehicle::CarController* car = nullptr;
};

TEST_P(DrivingByTouch, TheCarDrivesOffAndTurnsTheWayItIsSteered) {
    const DriveCase& c = GetParam();
    DrivingControls::set_control_type(c.type);
    run_frames(2);
    const engine::Vec3 start   = car->transform().position();
    const float        heading = heading_of(car->object());

    const Vec2 gas = c.gas_button ? middle_of("gas") : Vec2(0, 0);
    if (c.gas_button && c.mouse) key(SDLK_w, true);
    else if (c.gas_button) finger(1, gas, SDL_FINGERDOWN);
    const Vec2 steering_at = steer_right(c);
    run_seconds(2.5);
    EXPECT_GT(car->steer, 0.5f) << "steered right";
    EXPECT_GT(car->throttle, 0.5f) << "on the gas";
    EXPECT_GT(engine::distance(car->transform().position(), start), 3.0f) << "drove off";
    const float turned = std::remainder(heading_of(car->object()) - heading, 360.0f);
    EXPECT_GT(turned, 5.0f) << "turned the way it was steered";
    const auto* pad   = city->rcc_canvas->get<scenes::city_play::DrivingPad>();
    const bool  wheel = c.type == kits::vehicle::kSteeringWheel;
    const float wheel_turn = pad->wheel_value() * pad->wheel_lock;
    if (wheel) {
        EXPECT_TRUE(spoke_shown_at(wheel_turn)) << "the wheel's picture turns with it, " << wheel_turn << " degrees";
        EXPECT_FALSE(spoke_shown_at(0)) << "no spoke left where it stood";
    }

    lift(steering_at);
    if (c.gas_button && c.mouse) key(SDLK_w, false);
    else if (c.gas_button) finger(1, gas, SDL_FINGERUP);
    run_frames(3);
    EXPECT_EQ(car->steer, 0) << "the steering springs back";
    EXPECT_EQ(car->throttle, 0) << "off the gas";
    if (wheel) {
        EXPECT_TRUE(spoke_shown_at(0)) << "the wheel's picture turns back";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachControlType, DrivingByTouch,
    ::testing::Values(DriveCase{"buttons by fingers", kits::vehicle::kTouchButtons, "right", Gesture::hold, true, false},
                      DriveCase{"tilt by fingers", kits::vehicle::kTilt, "tilt_strip", Gesture::slide, true, false},
                      DriveCase{"wheel by fingers", kits::vehicle::kSteeringWheel, "steering_wheel", Gesture::turn, true, false},
                      DriveCase{"joystick by a finger", kits::vehicle::kJoystick, "drive_stick", Gesture::push, false, false},
                      DriveCase{"wheel by the mouse", kits::vehicle::kSteeringWheel, "steering_wheel", Gesture::turn, true, true},
                      DriveCase{"joystick by the mouse", kits::vehicle::kJoystick, "drive_stick", Gesture::push, false, true}),
    testing_support::CaseName{});

}  // namespace
