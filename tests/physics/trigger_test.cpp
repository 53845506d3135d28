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

// A kinematic body crossing thin things within one step: every zone it passes enters and exits,
// a thin wall on its way is a contact; nothing it does not reach is met.
TEST_F(PhysicsTest, FastKinematicMoveMeetsEverythingOnItsWay) {
    struct Case {
        const char* name;
        float       from_x, to_x;  // in one step; the car is 1 m long
        Events      car_heard;
    };
    const Case cases[] = {
        {"through both zones and the wall", -5, 9, {"contact wall", "enter near zone", "enter far zone", "exit near zone", "exit far zone"}},
        {"through the near zone only", -5, 1.5f, {"enter near zone", "exit near zone"}},
        {"a hop of 1.4 lengths over the near zone", -0.7f, 0.7f, {"enter near zone", "exit near zone"}},
        {"short of everything", -5, -2, {}},
    };
    for (const Case& c : cases) {
        restart();
        box("near zone", Vec3(0, 0, 0), Vec3(0.1f, 2, 2), true);
        box("far zone", Vec3(3, 0, 0), Vec3(0.1f, 2, 2), true);
        box("wall", Vec3(6, 0, 0), Vec3(0.1f, 2, 2));
        SceneObject& car = make("car");
        car.transform.set_position(Vec3(c.from_x, 0, 0));
        auto& body = body_on(car, true);
        car.add_child("hull").add<BoxCollider>();  // a part of the body, not on its object
        auto& heard = car.add<Recorder>();
        step();
        body.move_position(Vec3(c.to_x, 0, 0));
        step();
        std::sort(heard.events.begin(), heard.events.end());
        Events expected = c.car_heard;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(heard.events, expected) << c.name;
    }
}

// A body that comes to rest near a zone's edge, in 5 mm steps from 10 mm inside to 30 mm
// outside, then leaves: it entered if it ever touched the zone, and whatever the hold near the
// edge, it has exited once it is gone. Coming from outside and stopping short never enters.
enum class Mover { kinematic_moved, kinematic_placed, dynamic };

TEST_F(PhysicsTest, BodyStoppingNearAZoneEdgeGetsItsExitWhenItLeaves) {
    for (Mover how : {Mover::kinematic_moved, Mover::kinematic_placed, Mover::dynamic})
        for (bool from_inside : {true, false})
            for (int mm = -10; mm <= 30; mm += 5) {
                restart();
                auto& zone_log     = box("zone", Vec3(0), Vec3(2), true).add<Recorder>();
                SceneObject& mover = box("car", Vec3(from_inside ? 0.5f : 3, 0, 0));
                auto& body         = body_on(mover, how != Mover::dynamic);
                body.use_gravity   = false;
                step();
                // The zone's face is at x = 1, the mover's half width 0.5: at rest, mm from the face.
                const float rest = 1.5f + 0.001f * float(mm);
                auto go = [&](float x) {
                    if (how == Mover::kinematic_moved) body.move_position(Vec3(x, 0, 0));
                    else if (how == Mover::kinematic_placed) mover.transform.set_position(Vec3(x, 0, 0));
                    else {
                        mover.transform.set_position(Vec3(x, 0, 0));
                        body.set_velocity(Vec3(0));
                    }
                };
                go(rest);
                run_seconds(3);  // long enough for a dynamic body to fall asleep
                const bool overlapped = from_inside || mm <= 0;  // touching counts
                const std::string where = std::string(from_inside ? "from inside" : "from outside") +
                                          ", at rest " + std::to_string(mm) + " mm out, mover " +
                                          std::to_string(int(how));
                EXPECT_EQ(!zone_log.events.empty(), overlapped) << where;
                for (int i = 1; i <= 20; ++i) {  // walking off at 1.5 m/s
                    go(rest + 0.05f * float(i));
                    run_frames(2);
                }
                run_seconds(0.5);
                const Events expected = overlapped ? Events{"enter car", "exit car"} : Events{};
                EXPECT_EQ(zone_log.events, expected) << where;
            }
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
