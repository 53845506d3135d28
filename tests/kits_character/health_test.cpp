// Hit points: the death event fires once per death, healing has no upper bound unless asked.
#include <cmath>
#include <limits>

#include "kits/character/health.h"
#include "tests/support/fixture.h"

using kits::character::Health;

namespace {

// Exercises one Health on a bare object, with listeners that count deaths and add up the damage
// reported. Changes arrive two ways: through method calls, which take effect at once, and through
// direct writes to the health field, which are judged on the next frame.
class HealthTest : public testing_support::EngineTest {
protected:
    HealthTest() {
        health = &make("body").add<Health>();
        health->on_death.add([this] { ++deaths; });
        health->on_damaged.add([this](float amount) { damaged += amount; });
    }
    Health* health  = nullptr;
    int     deaths  = 0;
    float   damaged = 0;
};

TEST_F(HealthTest, DeathFiresOnceUntilRevived) {
    // From 100, the first hit leaves 40, the second takes those 40 and kills, and the third finds
    // nothing left: 60 + 40 + 0 gives the 100 reported.
    health->take_damage(60);
    health->take_damage(60);
    health->take_damage(60);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(health->dead);
    EXPECT_EQ(health->health, 0);
    EXPECT_FLOAT_EQ(damaged, 100);  // only what was left counts as taken
    run_frames(2);
    EXPECT_EQ(deaths, 1);

    // Reviving clears the dead flag as well as refilling health, which is what lets the death
    // event fire a second time.
    health->revive();
    EXPECT_FALSE(health->dead);
    EXPECT_EQ(health->health, 100);
    health->take_damage(100);
    EXPECT_EQ(deaths, 2);
}

TEST_F(HealthTest, HealthWrittenToZeroCountsAsDeathOnTheNextFrame) {
    health->health = 0;
    // A plain field write runs no code in Health, so the death shows only after a frame has
    // passed.
    run_frames(1);
    EXPECT_TRUE(health->dead);
    EXPECT_EQ(deaths, 1);
    health->heal(50);  // the dead stay dead
    EXPECT_EQ(health->health, 0);
}

TEST_F(HealthTest, HealGoesPastTheMaximumButHealClampedDoesNot) {
    health->health = 1000;
    health->heal(3000);
    EXPECT_EQ(health->health, 4000);
    health->heal_clamped(10);  // already above: left as it is
    EXPECT_EQ(health->health, 4000);
    // 95 + 10 would be 105, so the clamp cuts it to 100.
    health->health = 95;
    health->heal_clamped(10);
    EXPECT_EQ(health->health, 100);
}

TEST_F(HealthTest, UnusableAmountsAreRefused) {
    for (float bad : {-5.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        health->take_damage(bad);
        health->heal(bad);
        EXPECT_EQ(health->health, 100) << bad;
    }
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(logged("amounts must be finite and not negative", engine::LogLevel::warning));
}

}  // namespace
