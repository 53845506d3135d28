// The driving camera keeps out of walls between it and the car, and not out of the car itself.
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/vehicle_camera.h"
#include "tests/support/fixture.h"

using engine::Vec3;
using kits::vehicle::VehicleCamera;

namespace {

class VehicleCameraTest : public testing_support::EngineTest {
protected:
    VehicleCameraTest() {
        car = &make("car");
        car->add<engine::RigidBody>().is_kinematic = true;
        car->add<engine::BoxCollider>().size = {2, 1.5f, 4.5f};
        car->add<kits::vehicle::CarController>();
        camera         = &make("rcc_camera").add<VehicleCamera>();
        camera->follow = 0;
        run_frames(1);
    }
    // How far behind the car the camera stands.
    float behind() const { return -camera->transform().position().z; }

    engine::SceneObject* car    = nullptr;
    VehicleCamera*       camera = nullptr;
};

TEST_F(VehicleCameraTest, WallBehindTheCarPullsTheCameraInFrontOfIt) {
    EXPECT_NEAR(behind(), camera->distance, 0.01f) << "the car's own collider does not count";
    auto& wall = make("wall");
    wall.transform.set_position({0, 2, -4});
    wall.add<engine::BoxCollider>().size = {10, 6, 0.4f};
    run_frames(2);
    EXPECT_LT(behind(), 4 - 0.2f);
    EXPECT_GT(behind(), 1);
    wall.set_active(false);
    run_frames(2);
    EXPECT_NEAR(behind(), camera->distance, 0.01f);
}

}  // namespace
