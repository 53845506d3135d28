/*
 * Checks the city's small scene components: vehicle replacement, cycling objects, sky rotation,
 * health bars and text reveal, along with the character name table. Most tests build objects,
 * advance frames and read the result back from the scene. Where several fields must be set before
 * a component starts, the objects are made inside a build scope. Missing references are expected
 * to leave the scene alone and write an error to the log. The name table is tested without an
 * engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/sky_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/city/life/character_identifier.h"
#include "game/city/life/enemy_health_bar.h"
#include "game/city/life/typewriter_effect.h"
#include "kits/character/health.h"
#include "game/city/life/object_looper.h"
#include "game/city/life/skybox_rotator.h"
#include "game/city/life/traffichandler.h"
#include "game/data/custom_names.h"
#include "tests/game_city_life/city_life_fixture.h"

namespace {

using city_life_testing::CityLifeTest;
using engine::SceneObject;
using engine::Vec3;

TEST_F(CityLifeTest, PlayableReplacementNeedsItsTemplate) {
    SceneObject& parked = make("parked van");
    parked.transform.set_position(Vec3{3, 1, 2});
    parked.transform.set_euler(Vec3{0, 45, 0});
    parked.transform.set_local_scale(Vec3{2, 2, 2});
    auto& handler = parked.add<traffichandler>();
    EXPECT_EQ(traffichandler::instance.get(), &handler);

    // Without a template the call must log and return before it hides the parked vehicle, or the
    // player would be left with neither.
    engine().operations().call("traffichandler.ActivatePlayable", handler, {});
    EXPECT_TRUE(logged("parked van: playablePrefab assign karo!", engine::LogLevel::error));
    EXPECT_TRUE(parked.active_self());

    handler.playablePrefab = [](SceneObject& root) { root.name = "playable van"; };
    handler.ActivatePlayable();
    SceneObject* copy = engine().find_object("playable van");
    ASSERT_NE(copy, nullptr);
    // The copy takes the parked position raised by 0.3, so y goes from 1 to 1.3; rotation and
    // scale carry over unchanged.
    EXPECT_NEAR(glm::distance(copy->transform.position(), Vec3{3, 1.3f, 2}), 0, 1e-5);
    EXPECT_NEAR(engine::angle_between(copy->transform.rotation(), parked.transform.rotation()), 0, 1e-3);
    EXPECT_EQ(copy->transform.local_scale(), (Vec3{2, 2, 2}));
    // The parked object is switched off rather than destroyed, which is why it can still be read
    // here.
    EXPECT_FALSE(parked.active_self());
}

class Looper : public CityLifeTest {
protected:
    // Appends to the object list, so a test that restarts has to clear the list before building
    // again.
    void build(int count) {
        engine::Engine::BuildScope scope(engine());
        looper = &make("looper").add<ObjectLooper>();
        for (int i = 0; i < count; ++i) {
            objects.push_back(&make("shown " + std::to_string(i)));
            looper->objectsToLoop.emplace_back(objects.back());
        }
    }
    // Index of the only active object, -1 when none or several.
    int shown() const {
        int found = -1;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->active_self()) {
                // A second active object makes the answer -1, so a looper that forgets to hide the
                // previous one cannot pass.
                if (found >= 0) return -1;
                found = int(i);
            }
        return found;
    }
    ObjectLooper*             looper = nullptr;
    std::vector<SceneObject*> objects;
};

TEST_F(Looper, CyclesThroughTheGroupEachForItsTime) {
    build(3);
    std::vector<int> seen;
    // The first frame shows object 0 and hides the other two, which were all created active.
    run_frames(1);
    for (int step = 0; step < 5; ++step) {
        seen.push_back(shown());
        run_seconds(1);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1}));

    engine().operations().call("ObjectLooper.StopLoop", *looper, {});
    // Read afresh, since the loop ran another second after the last sample was taken.
    const int last = shown();
    run_seconds(3);
    EXPECT_EQ(shown(), last);
    EXPECT_FALSE(looper->looping());
}

TEST_F(Looper, SingleObjectIsShownAgainEachTurnAndAnEmptyGroupIsLogged) {
    build(1);
    run_frames(1);
    // Hidden from outside, the object can come back only through the looper's next turn, due after
    // 1 s.
    objects[0]->set_active(false);
    run_seconds(1.05);
    EXPECT_TRUE(objects[0]->active_self());

    restart();
    // These pointers belong to the world that restart has replaced.
    objects.clear();
    build(0);
    run_frames(2);
    EXPECT_TRUE(logged("objectsToLoop is empty", engine::LogLevel::error));
}

TEST_F(CityLifeTest, SkyRotationFollowsGameTime) {
    auto sky = std::make_shared<engine::Material>("sky", "sky");
    {
        engine::Engine::BuildScope scope(engine());
        make("sky").add<engine::SkySettings>().material = sky;
        make("rotator").add<SkyboxRotator>().rotationSpeed = 2;
    }
    run_seconds(90);
    // Angle is game time times speed: 90 s at 2 degrees per second gives 180. The looser check
    // below allows for the run ending slightly past 90 s.
    EXPECT_NEAR(sky->get_float("_Rotation"), engine().time().time() * 2, 1e-3);
    EXPECT_NEAR(sky->get_float("_Rotation"), 180, 0.1);
}

TEST_F(CityLifeTest, HealthBarFollowsAndFillsByTheCharactersHealth) {
    SceneObject* enemy = nullptr;
    EnemyHealthBar* bar = nullptr;
    engine::Image* fill = nullptr;
    {
        engine::Engine::BuildScope scope(engine());
        enemy              = &make("enemy");
        auto& health       = enemy->add<kits::character::Health>();
        health.max_health  = 1000;
        health.health      = 250;
        SceneObject& above = enemy->add_child("bar");
        bar                = &above.add<EnemyHealthBar>();  // finds the health in its parents
        fill               = &make("fill").add<engine::Image>();
        bar->healthFill    = fill;
        bar->offset        = Vec3{0, 2.5f, 0};
    }
    run_frames(1);
    // 250 of 1000 is a quarter.
    EXPECT_FLOAT_EQ(fill->fill_amount(), 0.25f);
    enemy->transform.set_position(Vec3{4, 0, 1});
    enemy->get<kits::character::Health>()->health = 600;
    run_frames(1);
    // The bar sits at the enemy's position plus the offset, (4, 0, 1) + (0, 2.5, 0), within the
    // same frame as the move.
    EXPECT_NEAR(glm::distance(bar->transform().position(), Vec3{4, 2.5f, 1}), 0, 1e-5);
    EXPECT_FLOAT_EQ(fill->fill_amount(), 0.6f);

    // Damage of 1000 exceeds the remaining 600; the fill must stop at 0 and not go negative.
    enemy->get<kits::character::Health>()->take_damage(1000);
    run_frames(1);
    EXPECT_FLOAT_EQ(fill->fill_amount(), 0);
    // A maximum of 0 would make the fill a division by zero.
    enemy->get<kits::character::Health>()->max_health = 0;
    run_frames(1);
    EXPECT_FLOAT_EQ(fill->fill_amount(), 0) << "no maximum: an empty bar";
}

TEST_F(CityLifeTest, HealthBarWithoutACharacterStaysPut) {
    SceneObject& lone = make("lone bar");
    lone.transform.set_position(Vec3{1, 2, 3});
    auto& fill = make("fill").add<engine::Image>();
    // An arbitrary fill that is neither empty nor full, so a write by the bar would show.
    fill.set_fill_amount(0.7f);
    lone.add<EnemyHealthBar>().healthFill = &fill;
    run_frames(2);
    EXPECT_EQ(lone.transform.position(), (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(fill.fill_amount(), 0.7f);
}

TEST_F(CityLifeTest, TypewriterRevealsOneCharacterPerDelayAndRestartsWhenEnabled) {
    SceneObject* holder = nullptr;
    engine::Text* label = nullptr;
    {
        engine::Engine::BuildScope scope(engine());
        holder           = &make("typewriter");
        label            = &holder->add<engine::Text>();
        auto& typewriter = holder->add<TypewriterEffect>();
        typewriter.uiText   = label;
        typewriter.fullText = "Ab\u00e9";  // the last character takes two bytes
    }
    // Taken before any frame has run: the reveal begins as the build scope closes, with the first
    // character already out.
    std::vector<std::string> seen{label->text};
    for (int i = 0; i < 3; ++i) {
        run_seconds(0.1);
        seen.push_back(label->text);
    }
    // Steps go by whole characters, so the two-byte one appears complete. The repeated last entry
    // shows the text staying put once the reveal is done.
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "Ab", "Ab\u00e9", "Ab\u00e9"}));

    holder->set_active(false);
    holder->set_active(true);
    EXPECT_EQ(label->text, "A");
    auto* typewriter = holder->get<TypewriterEffect>();
    typewriter->set_enabled(false);
    typewriter->set_enabled(true);  // re-enabled mid-reveal: one reveal, from the start
    // Disabling has to end the old reveal; otherwise two would advance the same label and
    // characters would appear too fast.
    EXPECT_EQ(typewriter->running_routines(), 1);
    run_seconds(0.1);
    EXPECT_EQ(label->text, "Ab");
}

TEST_F(CityLifeTest, TypewriterWithoutALabelLogsAndEnds) {
    make("typewriter").add<TypewriterEffect>().fullText = "Hi";
    run_frames(1);
    EXPECT_TRUE(logged("uiText is not set", engine::LogLevel::error));
}

TEST(CharacterNames, ValuesAndTextsMatchBothWays) {
    using CustomNames::charactersName;
    EXPECT_EQ(CustomNames::character_name_text(charactersName::trapperHat), "trapperHat");
    EXPECT_EQ(CustomNames::character_name_text(charactersName::girlPentShirt), "girlPentShirt");
    // Pins the number behind the last name, so inserting or reordering names shows up here.
    EXPECT_EQ(static_cast<int>(charactersName::girlSkirt), 9);
    // Converts each value to text and back, which fails if two names share a text or one is
    // missing.
    for (int i = 0; i < CustomNames::kCharacterNameCount; ++i) {
        const auto name = static_cast<charactersName>(i);
        EXPECT_EQ(CustomNames::character_name_from_text(CustomNames::character_name_text(name)), name);
    }
    // 10 is one past girlSkirt. A value outside the table gives an empty text, while an unknown
    // text gives no value at all.
    EXPECT_EQ(CustomNames::character_name_text(static_cast<charactersName>(10)), "");
    EXPECT_EQ(CustomNames::character_name_from_text("FatMan"), std::nullopt);
    characterIdentifier label;
    EXPECT_EQ(label.name_text(), "trapperHat");
}

}  // namespace
