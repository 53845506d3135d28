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

}  // namespace
