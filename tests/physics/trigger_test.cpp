// Trigger zones: enter and exit, silent drops on deactivation, delivery to every component.
#include "tests/physics/physics_fixture.h"
#include "tests/support/case_name.h"

namespace physics_tests {
namespace {

using Events = std::vector<std::string>;

struct Zone : PhysicsTest {
    SceneObject* zone  = nullptr;
    SceneObject* mover = nullptr;
    RigidBody*   body  = nullptr;
    Recorder*    zone_log  = nullptr;
    Recorder*    mover_log = nullptr;

    void SetUp() override {
        zone      = &box("zone", Vec3(0), Vec3(2), true);
        zone_log  = &zone->add<Recorder>();
        mover     = &box("car", Vec3(-5, 0, 0));
        body      = &body_on(*mover, true);
        mover_log = &mover->add<Recorder>();
        step();
    }
};

enum class Move { by_move_position, by_setting_placement };

struct ZoneMoves : Zone, ::testing::WithParamInterface<Move> {
    void move_to(Vec3 p) {
        if (GetParam() == Move::by_move_position) body->move_position(p);
        else mover->transform.set_position(p);
        step();
    }
};

TEST_P(ZoneMoves, KinematicBodyEntersAndExitsStaticZone) {
    move_to(Vec3(0.5f, 0, 0));
    EXPECT_EQ(zone_log->events, Events{"enter car"});
    EXPECT_EQ(mover_log->events, Events{"enter zone"});
    EXPECT_NEAR(mover->transform.position().x, 0.5f, 1e-4f);

    move_to(Vec3(0.8f, 0, 0));  // still inside: nothing new
    move_to(Vec3(5, 0, 0));
    EXPECT_EQ(zone_log->events, (Events{"enter car", "exit car"}));
    EXPECT_EQ(mover_log->events, (Events{"enter zone", "exit zone"}));
}

INSTANTIATE_TEST_SUITE_P(Both, ZoneMoves, ::testing::Values(Move::by_move_position, Move::by_setting_placement),
                         [](const auto& info) { return std::string(info.param == Move::by_move_position ? "by_move_position" : "by_setting_placement"); });

TEST_F(Zone, FastKinematicMoveThroughThinZoneIsSeen) {
    zone->get<BoxCollider>()->size = Vec3(0.2f, 2, 2);
    body->move_position(Vec3(5, 0, 0));  // passes the zone within one step
    step();
    EXPECT_EQ(zone_log->events, (Events{"enter car", "exit car"}));
}

enum class Drop { deactivate_object, disable_collider, disable_zone_collider };

struct ZoneDrops : Zone, ::testing::WithParamInterface<Drop> {
    void set_dropped(bool dropped) {
        switch (GetParam()) {
            case Drop::deactivate_object: mover->set_active(!dropped); break;
            case Drop::disable_collider: mover->get<BoxCollider>()->set_enabled(!dropped); break;
            case Drop::disable_zone_collider: zone->get<BoxCollider>()->set_enabled(!dropped); break;
        }
    }
};

TEST_P(ZoneDrops, NoExitWhenASideGoesAndANewEnterWhenItComesBackInside) {
    mover->transform.set_position(Vec3(0));
    step();
    set_dropped(true);
    step();
    EXPECT_EQ(zone_log->events, Events{"enter car"});
    EXPECT_EQ(world().touching_pairs(), 0u);

    set_dropped(false);
    step();
    EXPECT_EQ(zone_log->events, (Events{"enter car", "enter car"}));
    EXPECT_EQ(mover_log->events, (Events{"enter zone", "enter zone"}));
}

INSTANTIATE_TEST_SUITE_P(EachSide, ZoneDrops,
                         ::testing::Values(Drop::deactivate_object, Drop::disable_collider, Drop::disable_zone_collider),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Drop::deactivate_object: return std::string("deactivate_object");
                                 case Drop::disable_collider: return std::string("disable_collider");
                                 case Drop::disable_zone_collider: break;
                             }
                             return std::string("disable_zone_collider");
                         });

TEST_F(Zone, DestroyedBodyGivesNoExit) {
    mover->transform.set_position(Vec3(0));
    step();
    engine().destroy(*mover);
    step();
    EXPECT_EQ(zone_log->events, Events{"enter car"});
}

TEST_F(PhysicsTest, DeliversToColliderObjectAndBodyObjectIncludingDisabledComponents) {
    SceneObject& zone     = box("zone", Vec3(0), Vec3(2), true);
    SceneObject& car      = make("car");
    car.transform.set_position(Vec3(-5, 0, 0));
    body_on(car, true);
    auto& car_log         = car.add<Recorder>();
    car_log.set_enabled(false);
    SceneObject& bumper   = car.add_child("bumper");
    bumper.add<BoxCollider>();
    auto& bumper_log      = bumper.add<Recorder>();
    auto& zone_log        = zone.add<Recorder>();
    step();

    car.transform.set_position(Vec3(0));
    step();
    EXPECT_EQ(car_log.events, Events{"enter zone"});
    EXPECT_EQ(bumper_log.events, Events{"enter zone"});
    EXPECT_EQ(zone_log.events, Events{"enter bumper"});  // the other side is the collider, not the body
    EXPECT_EQ(bumper.get<BoxCollider>()->attached_body(), car.get<RigidBody>());
}

// A handler that hides the other side: later callbacks of that pair are not delivered.
struct Hider : Component {
    void on_trigger_enter(Collider& other) override { other.object().set_active(false); }
};

TEST_F(Zone, HandlerDeactivatingTheOtherSideStopsDelivery) {
    zone->add<Hider>();
    mover->transform.set_position(Vec3(0));
    step();
    EXPECT_FALSE(mover->active_self());
    EXPECT_TRUE(mover_log->events.empty());
}

TEST_F(Zone, LayersThatDoNotCollideNeverPair) {
    int traffic = world().layers().define_layer("traffic");
    mover->layer = traffic;
    world().set_layers_collide(traffic, 0, false);
    mover->transform.set_position(Vec3(0));
    step();
    EXPECT_TRUE(zone_log->events.empty());

    world().set_layers_collide(traffic, 0, true);
    step();
    EXPECT_EQ(zone_log->events, Events{"enter car"});
}

struct Thrower : Component {
    void on_trigger_enter(Collider&) override { throw std::runtime_error("handler failed"); }
};

TEST_F(Zone, ThrowingHandlerIsLoggedAndOthersStillHear) {
    zone->add<Thrower>();
    mover->transform.set_position(Vec3(0));
    step();
    EXPECT_TRUE(logged("handler failed", LogLevel::error));
    EXPECT_EQ(mover_log->events, Events{"enter zone"});
}

}  // namespace
}  // namespace physics_tests
