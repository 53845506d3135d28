// An enemy walks to its target when it sees it, strikes when near, and stops when dead.
#include "kits/character/enemy_brain.h"
#include "kits/character/health.h"
#include "tests/support/fixture.h"

using engine::Vec3;
using kits::character::EnemyBrain;
using kits::character::Health;
using State = kits::character::EnemyBrain::State;

namespace {

// Sets an enemy at the origin and a player 12 away along +Z, both with a Health, then lets
// simulated frames drive the brain. Each test moves the player or damages one side, runs time
// forward, and reads the outcome from the brain's state and strike count, the player's health and
// the enemy's position.
class EnemyBrainTest : public testing_support::EngineTest {
protected:
    EnemyBrainTest() {
        player = &make("player");
        player->transform.set_position({0, 0, 12});
        player_health = &player->add<Health>();
        enemy         = &make("enemy");
        enemy_health  = &enemy->add<Health>();
        brain         = &enemy->add<EnemyBrain>();
        brain->target = player;
    }

    engine::SceneObject* player        = nullptr;
    engine::SceneObject* enemy         = nullptr;
    Health*              player_health = nullptr;
    Health*              enemy_health  = nullptr;
    EnemyBrain*          brain         = nullptr;
};

TEST_F(EnemyBrainTest, WalksToTheTargetAndStrikesEveryInterval) {
    run_seconds(1);
    EXPECT_EQ(brain->state(), State::chasing);
    EXPECT_EQ(player_health->health, 100);
    run_seconds(3);  // 12 - 2.5 at 3 per second: in reach after about 3.2 s
    EXPECT_EQ(brain->state(), State::attacking);
    EXPECT_LE(engine::distance(enemy->transform.position(), player->transform.position()), brain->attack_range + 0.1f);
    EXPECT_EQ(brain->strikes(), 1);
    EXPECT_EQ(player_health->health, 90);
    // Strikes land a second apart at 10 damage each, so two more seconds take the count from 1 to
    // 3 and the health from 90 to 70.
    run_seconds(2);
    EXPECT_EQ(brain->strikes(), 3);
    EXPECT_EQ(player_health->health, 70);
}

TEST_F(EnemyBrainTest, TargetBeyondSightIsLeftAlone) {
    player->transform.set_position({0, 0, 41});
    run_seconds(2);
    EXPECT_EQ(brain->state(), State::idle);
    EXPECT_EQ(enemy->transform.position(), Vec3(0));
}

TEST_F(EnemyBrainTest, DeadEnemyStopsAndDeadTargetIsNotStruckAgain) {
    player->transform.set_position({0, 0, 1});
    // The player is already in reach at distance 1, so the first strike lands within a single
    // frame, with no interval to wait out first.
    run_frames(1);
    EXPECT_EQ(brain->strikes(), 1);
    player_health->take_damage(1000);
    run_seconds(3);
    EXPECT_EQ(brain->strikes(), 1);

    enemy_health->take_damage(1000);
    player->transform.set_position({0, 0, 10});
    run_seconds(1);
    EXPECT_EQ(brain->state(), State::dead);
    // The enemy never had to walk while the player stood at 1, so an exact zero is expected here.
    EXPECT_EQ(enemy->transform.position(), Vec3(0));
}

}  // namespace
