// Shots damage the Health of the first thing they hit, no faster than the fire interval.
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "kits/character/health.h"
#include "kits/character/weapon.h"
#include "tests/support/fixture.h"

using engine::Vec3;
using kits::character::Health;
using kits::character::Weapon;

namespace {

class WeaponTest : public testing_support::EngineTest {
protected:
    // A shooter with its own capsule, the gun on a child; a target 10 ahead (+Z) whose collider
    // sits on a child of the object that carries the Health.
    WeaponTest() {
        auto& shooter = make("shooter");
        shooter.add<engine::RigidBody>().is_kinematic = true;
        shooter.add<engine::CapsuleCollider>();
        auto& gun = shooter.add_child("gun");
        weapon    = &gun.add<Weapon>();

        target = &make("target");
        target->transform.set_position({0, 0, 10});
        health = &target->add<Health>();
        target->add_child("hitbox").add<engine::BoxCollider>();
        run_frames(1);
    }

    Weapon*              weapon = nullptr;
    engine::SceneObject* target = nullptr;
    Health*              health = nullptr;
};

TEST_F(WeaponTest, ShotDamagesTheHealthItHits) {
    EXPECT_TRUE(weapon->fire());
    EXPECT_EQ(health->health, 75);
    EXPECT_EQ(weapon->last_victim(), health);
    ASSERT_TRUE(weapon->last_hit());
    EXPECT_NEAR(weapon->last_hit()->distance, 9.5f, 0.01f);
    EXPECT_EQ(weapon->shots_fired(), 1);
}

TEST_F(WeaponTest, ShotsComeNoFasterThanTheFireInterval) {
    EXPECT_TRUE(weapon->fire());
    EXPECT_FALSE(weapon->fire());
    run_seconds(0.2);
    EXPECT_TRUE(weapon->fire());
    EXPECT_EQ(weapon->shots_fired(), 2);
    EXPECT_EQ(health->health, 50);
}

TEST_F(WeaponTest, WallInFrontTakesTheShot) {
    auto& wall = make("wall");
    wall.transform.set_position({0, 0, 5});
    wall.add<engine::BoxCollider>().size = {4, 4, 0.5f};
    run_frames(1);
    EXPECT_TRUE(weapon->fire());
    EXPECT_EQ(health->health, 100);
    EXPECT_EQ(weapon->last_victim(), nullptr);
    ASSERT_TRUE(weapon->last_hit());
    EXPECT_EQ(&weapon->last_hit()->collider->object(), &wall);
}

TEST_F(WeaponTest, TargetOutOfRangeOrOffTheMaskIsMissed) {
    weapon->range = 5;
    EXPECT_TRUE(weapon->fire());
    EXPECT_FALSE(weapon->last_hit());
    run_seconds(0.2);
    weapon->range    = 60;
    weapon->hit_mask = engine::LayerMask::none();
    EXPECT_TRUE(weapon->fire());
    EXPECT_EQ(health->health, 100);
}

// Aim help: a target a little off the heading is hit when it lies on the aim mask and within the
// cone, missed otherwise; a dead one draws no shot.
TEST_F(WeaponTest, AimHelpDrawsTheShotToATargetNearTheHeading) {
    target->layer                      = 5;
    target->find_child("hitbox")->layer = 5;  // the collider's own layer is what the aim looks for
    struct Case {
        const char* what;
        float       x;          // the target's offset across the heading, 10 ahead
        bool        on_mask;
        float       health_after;
    };
    const Case cases[] = {
        {"off the heading, on the mask", 1.5f, true, 75},
        {"off the heading, not on the mask", 1.5f, false, 100},
        {"outside the cone", 4.0f, true, 100},
    };
    for (const Case& c : cases) {
        health->health = 100;
        target->transform.set_position({c.x, 0, 10});
        weapon->aim_mask = c.on_mask ? engine::LayerMask::of_layers({5}) : engine::LayerMask::none();
        weapon->aim_height = 0;
        run_seconds(0.25);
        EXPECT_TRUE(weapon->fire()) << c.what;
        EXPECT_EQ(health->health, c.health_after) << c.what;
    }
}

TEST_F(WeaponTest, TriggerHeldFiresAndCountsHits) {
    weapon->use_input = true;
    weapon->hold_trigger(true);
    run_seconds(0.5);
    weapon->hold_trigger(false);
    const int shots = weapon->shots_fired();
    EXPECT_GE(shots, 2);
    EXPECT_EQ(weapon->hits(), shots);
    EXPECT_GT(weapon->last_damage_time(), 0);
    run_seconds(0.5);
    EXPECT_EQ(weapon->shots_fired(), shots);
}

}  // namespace
