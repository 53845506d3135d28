// The global control type, which car the controls feed, and letting go when hidden.
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/driving_controls.h"
#include "kits/vehicle/vehicle_camera.h"
#include "tests/support/fixture.h"

using engine::Vec3;
using kits::vehicle::CarController;
using kits::vehicle::DrivingControls;
using kits::vehicle::VehicleCamera;

namespace {

// Two parked cars, a camera and a canvas that holds the controls. The second car is made last, so
// it is the one driven unless a test changes that.
class DrivingControlsTest : public testing_support::EngineTest {
protected:
    DrivingControlsTest() {
        first  = &make_car("car 1", {0, 0, 0});
        second = &make_car("car 2", {20, 0, 0});
        camera = &make("rcc_camera").add<VehicleCamera>();
        canvas = &make("rcc_canvas");
        controls = &canvas->add<DrivingControls>();
        // Keeps real input out, so that only the press and set calls in the tests feed the
        // controls.
        controls->use_input = false;
    }
    CarController& make_car(const char* name, Vec3 at) {
        auto& o = make(name);
        o.transform.set_position(at);
        // A kinematic body stays where it was put, so a test can set throttle without the cars
        // moving off.
        o.add<engine::RigidBody>().is_kinematic = true;
        return o.add<CarController>();
    }

    CarController*       first    = nullptr;
    CarController*       second   = nullptr;
    VehicleCamera*       camera   = nullptr;
    engine::SceneObject* canvas   = nullptr;
    DrivingControls*     controls = nullptr;
};

TEST_F(DrivingControlsTest, ControlTypeStartsAtTheSteeringWheelAndRefusesUnknownTypes) {
    EXPECT_EQ(DrivingControls::control_type(), kits::vehicle::kSteeringWheel);
    DrivingControls::set_control_type(0);
    EXPECT_EQ(DrivingControls::control_type(), 0);
    // These lie just outside the range 0 to 3. Type 0 was set beforehand, so the check that
    // follows shows a refused type leaves the last accepted one in place.
    for (int bad : {4, -1}) DrivingControls::set_control_type(bad);
    EXPECT_EQ(DrivingControls::control_type(), 0);
    EXPECT_TRUE(logged("control type 4 is not one of", engine::LogLevel::warning));
    restart();  // a new app run starts from the default again
    EXPECT_EQ(DrivingControls::control_type(), kits::vehicle::kSteeringWheel);
}

TEST_F(DrivingControlsTest, ReenabledCarGetsTheCameraAndTheControls) {
    EXPECT_EQ(controls->driven_car(), second);  // enabled last
    // Off and on again makes the first car the latest to be enabled, which takes both camera and
    // controls from the second.
    first->object().set_active(false);
    first->object().set_active(true);
    run_frames(1);
    EXPECT_EQ(controls->driven_car(), first);
    EXPECT_EQ(camera->followed(), &first->object());
    // The first car stands at the origin facing +z, so the camera's place is simply its height up
    // and its distance back along -z.
    EXPECT_LT(engine::distance(camera->transform().position(), Vec3(0, camera->height, -camera->distance)), 0.01f);
}

TEST_F(DrivingControlsTest, EachControlTypeSteersFromItsOwnOnScreenControl) {
    struct Case {
        int   type;
        float expected_steer;
    } cases[] = {{0, 1}, {1, -0.5f}, {2, 0.25f}, {3, -0.75f}};
    // All the on-screen controls are held at once with different values, so the steer that reaches
    // the car tells which one was read.
    controls->press_right(true);
    controls->set_tilt(-0.5f);
    controls->set_wheel(0.25f);
    controls->set_joystick({-0.75f, 0.6f});
    controls->press_gas(true);
    for (const Case& c : cases) {
        DrivingControls::set_control_type(c.type);
        run_frames(1);
        EXPECT_FLOAT_EQ(second->steer, c.expected_steer) << "type " << c.type;
        // The joystick brings its own throttle: for type 3 its y of 0.6 counts, although the gas
        // button is still pressed.
        EXPECT_FLOAT_EQ(second->throttle, c.type == 3 ? 0.6f : 1.0f) << "type " << c.type;
    }
}

// Another vehicle camera in the scene (a helicopter's) does not take the controls away from the
// one that is on, even where it comes first.
TEST_F(DrivingControlsTest, TheVehicleCameraThatIsOnChoosesTheCar) {
    camera->object().set_active(false);
    auto& on_now = make("helicopter camera").add<VehicleCamera>();
    // The second car was enabled last, so getting the first one here shows that the active
    // camera's target decides.
    on_now.set_target(engine::Ref<engine::SceneObject>(first->object()));
    // Switching the canvas off and on makes the controls choose their car again, now that the
    // cameras have changed.
    canvas->set_active(false);
    canvas->set_active(true);
    run_frames(1);
    EXPECT_EQ(controls->driven_car(), first);
}

TEST_F(DrivingControlsTest, HiddenControlsLetGoOfTheCar) {
    controls->press_gas(true);
    controls->press_brake(true);
    controls->set_wheel(1);
    run_frames(1);
    EXPECT_EQ(second->throttle, 1);
    EXPECT_EQ(second->brake, 1);
    canvas->set_active(false);
    // No frame runs after the hiding, so the release has to happen during the switch-off itself.
    // Hidden controls that left their last values behind would keep the car driving.
    EXPECT_EQ(second->throttle, 0);
    EXPECT_EQ(second->steer, 0);
    EXPECT_EQ(second->brake, 0);
}

}  // namespace
