// The helicopter flown by its on-screen controls in the window through SDL's own events, by a
// finger as on a phone or by the mouse: it takes off and climbs with the lift lever up, hovers
// with it in the middle notch and sinks back to the ground with it down; the stick flies it
// forwards and turns it.
#include <cmath>

#include "engine/ui/slider.h"
#include "kits/helicopter/flight_controller.h"
#include "tests/scenes_gameplay_window/city_window.h"
#include "tests/support/case_name.h"

namespace {

using engine::Vec2;

struct LeverCase {
    const char* name;
    bool        mouse;  // the mouse instead of a finger
};

class FlyingByTouch : public city_window::CityWindowTest, public ::testing::WithParamInterface<LeverCase> {
protected:
    void SetUp() override {
        CityWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        city->helecopter_enter->set_active(true);
        city->helecpter_enter();
        run_seconds(1);
        ASSERT_TRUE(city->heli_slider->object().active_in_hierarchy()) << "the lever shows while flown";
        flight = city->helicopter_model->get<kits::helicopter::FlightController>();
        ASSERT_NE(flight, nullptr);
    }

    float height() const { return city->helicopter_model->transform.position().y; }
    // A point of the lever, `share` of its half height above (or below) its middle.
    Vec2 on_lever(float share) { return middle_of("heli_slider") + Vec2(0, share * size_of("heli_slider").y * 0.5f); }

    static float heading_of(const engine::SceneObject& o) {
        const engine::Vec3 f = o.transform.forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    kits::helicopter::FlightController* flight = nullptr;
};

TEST_P(FlyingByTouch, TheLeverTakesOffHoversAndLands) {
    const bool  by_mouse = GetParam().mouse;
    const float parked   = height();

    pointer_down(on_lever(0.8f), by_mouse);
    run_seconds(3);
    EXPECT_NEAR(flight->lift, 0.8f, 0.05f) << "pressed high on the lever";
    EXPECT_GT(height(), parked + 8) << "took off and climbed";

    pointer_move(on_lever(0.08f), by_mouse);  // near the middle: into the hover notch
    run_seconds(1);
    EXPECT_EQ(city->heli_slider->value(), 0) << "the lever sits in its notch";
    EXPECT_EQ(flight->lift, 0);
    const float hover = height();
    run_seconds(2);
    EXPECT_NEAR(height(), hover, 0.5f) << "hovers";

    pointer_move(on_lever(-0.9f), by_mouse);
    pointer_up(on_lever(-0.9f), by_mouse);
    run_seconds(6);
    EXPECT_LT(flight->lift, -0.8f) << "the lever stays down once let go";
    EXPECT_NEAR(height(), parked, 0.5f) << "sank back to the ground";

    city->helecpter_exit();
    run_frames(2);
    EXPECT_EQ(flight->lift_lever, 0) << "leaving the helicopter lets go of the lever";
}

// The lever is left up (it stays where it is let go) and the stick is pushed forwards and to the right.
TEST_P(FlyingByTouch, TheStickFliesForwardsAndTurns) {
    const bool by_mouse = GetParam().mouse;
    pointer_down(on_lever(0.6f), by_mouse);
    pointer_up(on_lever(0.6f), by_mouse);
    run_seconds(2);
    ASSERT_TRUE(engine().find_object("move_stick", true)) << "the stick shows while flown";
    const engine::Vec3 start   = city->helicopter_model->transform.position();
    const float        heading = heading_of(*city->helicopter_model);

    const Vec2 stick = middle_of("move_stick"), reach = size_of("move_stick") * 0.35f;
    pointer_down(stick, by_mouse);
    pointer_move(stick + Vec2(reach.x, reach.y), by_mouse);
    run_seconds(2);
    EXPECT_GT(flight->pitch, 0.5f) << "pushed forwards";
    EXPECT_GT(flight->yaw, 0.5f) << "pushed to the right";
    const engine::Vec3 moved = city->helicopter_model->transform.position() - start;
    EXPECT_GT(glm::length(engine::Vec2(moved.x, moved.z)), 10.0f) << "flew off";
    EXPECT_GT(std::remainder(heading_of(*city->helicopter_model) - heading, 360.0f), 30.0f) << "turned right";

    pointer_up(stick + Vec2(reach.x, reach.y), by_mouse);
    run_frames(2);
    EXPECT_EQ(flight->flight_stick, engine::Vec2(0, 0)) << "the stick springs back";
}

INSTANTIATE_TEST_SUITE_P(ByFingerOrMouse, FlyingByTouch,
                         ::testing::Values(LeverCase{"finger", false}, LeverCase{"mouse", true}),
                         testing_support::CaseName{});

}  // namespace
