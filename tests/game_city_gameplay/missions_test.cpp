// Mission flow: enemies by device memory, routes, accept and intros, defeat counters and passed
// sequences, continuing, stored progress and death.
#include <functional>

#include "game/services/firebase_analytics_handler.h"
#include "kits/analytics_sdk/analytics_sdk.h"
#include "tests/game_city_gameplay/city_fixture.h"
#include "tests/support/case_name.h"

namespace city_tests {
namespace {

// SetUp builds the scene but runs no frame, because some tests must set the device memory before
// the start step reads it. Each test calls start() itself.
struct Missions : CityTest {
    void SetUp() override { build_city(); }
    int active_count(const std::vector<Object>& list) {
        int n = 0;
        for (const auto& o : list) n += active(o);
        return n;
    }
    // The number is the zero-based levelno, so the third mission is stored under
    // Level_2_Completed. A key that was never written reads as 0, not completed.
    bool completed(int mission) { return prefs().get_int("Level_" + std::to_string(mission) + "_Completed", 0) == 1; }
};

struct MemoryCase {
    int mb;
    int maxenemy;
    int active_enemies;
};

// The rows sit on both sides of the limit: 7168 still gives the full set of eight, 7167 leaves one
// enemy.
struct EnemyMemory : Missions, ::testing::WithParamInterface<MemoryCase> {};

TEST_P(EnemyMemory, MissionOneNeedsEveryEnemyOnlyWithEnoughMemory) {
    // This replaces the value from the fixture's constructor and has to come before start(), whose
    // first frame picks the enemies.
    engine().device().set_memory_override(GetParam().mb);
    city->minenemy = 3;
    start();
    EXPECT_EQ(city->maxenemy, GetParam().maxenemy);
    EXPECT_EQ(active_count(city->missionenemy1), GetParam().active_enemies);
    EXPECT_TRUE(active(city->missionenemy1[0]));
    EXPECT_EQ(city->maxenemy2, 2);  // the other missions keep their defaults
    EXPECT_EQ(city->maxenemy3, 10);
}

INSTANTIATE_TEST_SUITE_P(Values, EnemyMemory,
                         ::testing::Values(MemoryCase{8192, 8, 8}, MemoryCase{7168, 8, 8}, MemoryCase{7167, 1, 1},
                                           MemoryCase{4096, 1, 1}),
                         testing_support::CaseName{});

// levelno counts from zero and indexes the tables in the test; low_memory_entries lists the
// positions that stay active among the eight.
struct RowCase {
    int              levelno;
    std::vector<int> low_memory_entries;
};

struct EnemyRows : Missions, ::testing::WithParamInterface<RowCase> {};

// The start step has already trimmed the first mission, so the test sets levelno and calls
// Enemy_Ram() again for the row's mission. The defeat target must shrink with the list: with
// entries 0, 3, 5 and 7 kept, maxenemy3 becomes 4 instead of its default 10, or the mission could
// not be passed with the enemies left.
TEST_P(EnemyRows, LowMemoryKeepsTheListedEntries) {
    engine().device().set_memory_override(4096);
    start();
    city->levelno = GetParam().levelno;
    city->Enemy_Ram();
    // This array and the targets below run in the same order, since levelno indexes both.
    std::vector<Object>* lists[] = {&city->missionenemy1, &city->missionenemy2, &city->missionenemy3,
                                    &city->missionenemy4, &city->missionenemy5};
    int* targets[] = {&city->maxenemy, &city->maxenemy2, &city->maxenemy3, &city->maxenemy4, &city->maxenemy5};
    const auto& list = *lists[GetParam().levelno];
    for (int i = 0; i < 8; ++i) {
        const auto& e = GetParam().low_memory_entries;
        EXPECT_EQ(active(list[i]), std::find(e.begin(), e.end(), i) != e.end()) << i;
    }
    EXPECT_EQ(*targets[GetParam().levelno], static_cast<int>(GetParam().low_memory_entries.size()));
}

INSTANTIATE_TEST_SUITE_P(Rows, EnemyRows,
                         ::testing::Values(RowCase{1, {0}}, RowCase{2, {0, 3, 5, 7}}, RowCase{3, {0, 3}}, RowCase{4, {0, 3}}),
                         testing_support::CaseName{});

TEST_F(Missions, RouteToAStartSuppressesOffersAndLeadsThere) {
    start();
    // Switched off first, so that the check below proves mission_map_3() turned the route on.
    city->minimap_routes->set_active(false);
    city->mission_map_3();
    EXPECT_TRUE(city->in_mission_des);
    EXPECT_TRUE(active(city->minimap_routes));
    EXPECT_EQ(route().destination, city->mission_start_des[2]);
    // Offers come up within 60 s in free roam, as Continue shows, so a panel still hidden after
    // 60.1 s was held back by in_mission_des. Leaving the map clears the route but not that flag.
    run_seconds(60.1);
    EXPECT_FALSE(active(city->mission_des_panel));

    city->mission_map_exit();
    EXPECT_FALSE(active(city->minimap_routes));
    EXPECT_FALSE(route().destination);
    EXPECT_TRUE(city->in_mission_des);
}

TEST_F(Missions, RouteChosenDuringAMissionKeepsTheMissionsTarget) {
    start();
    city->acpect1();
    // Just past the 25 s intro of the first mission, when the route is visible again.
    run_seconds(25.1);
    city->mission_map_2();
    EXPECT_TRUE(city->in_mission_des);
    EXPECT_EQ(route().destination, city->manimap_destination[0]);
    city->mission_map_exit();
    EXPECT_TRUE(active(city->minimap_routes));
    EXPECT_EQ(route().destination, city->manimap_destination[0]);
}

// mission is zero-based, cutscene indexes city->cutscene, wait is the intro's length in seconds
// and place indexes gangster_position. The place is not always the mission's number: the fifth
// mission, index 4, uses place 5.
struct IntroCase {
    const char* name;
    void (gameplay::*accept)();
    int    mission;
    int    cutscene;
    double wait;
    int    place;
};

struct Intros : Missions, ::testing::WithParamInterface<IntroCase> {};

TEST_P(Intros, PlayTheCutSceneThenPutThePlayerAtTheMissionsPlace) {
    const auto& c = GetParam();
    start();
    // The panel, the exit button and the body start in the state opposite to the one expected for
    // most rows, so the checks after the accept call cannot pass on leftovers. For the fourth
    // mission the body must have been switched on by the call.
    city->missions_panel[c.mission]->set_active(true);
    city->Door_btn_Exit->set_active(true);
    city->Gangster->set_active(false);
    // Taken before the accept call because the wait counts from there. With the margin of 0.05,
    // the third mission's 29.1 s is checked at about 29.05 and 29.15.
    const double t0 = now();
    std::invoke(c.accept, city);
    EXPECT_TRUE(city->in_mission);
    EXPECT_EQ(city->levelno, c.mission);
    EXPECT_FALSE(active(city->missions_panel[c.mission]));
    EXPECT_TRUE(active(city->level[c.mission]));
    EXPECT_FALSE(active(minimap_object()));
    EXPECT_FALSE(active(city->minimap_routes));
    EXPECT_FALSE(active(city->jutps));
    EXPECT_EQ(active(city->Gangster), c.mission == 3);  // only the fourth intro keeps the body on
    EXPECT_TRUE(active(city->cutsceneobject));
    EXPECT_TRUE(active(cutscene_object(c.cutscene)));
    EXPECT_FALSE(active(city->Door_btn_Exit));
    EXPECT_FALSE(playing(city->Gameplay_music));
    EXPECT_EQ(route().destination, city->manimap_destination[c.mission]);

    before(t0, c.wait);
    EXPECT_TRUE(active(cutscene_object(c.cutscene)));
    EXPECT_TRUE(active(city->mission_tag[c.mission]));
    after(t0, c.wait);
    EXPECT_FALSE(active(city->mission_tag[c.mission]));
    EXPECT_FALSE(active(city->cutsceneobject));
    EXPECT_FALSE(active(cutscene_object(c.cutscene)));
    EXPECT_TRUE(playing(city->Gameplay_music));
    EXPECT_TRUE(active(city->Gangster));
    EXPECT_TRUE(active(city->jutps));
    EXPECT_TRUE(active(city->minimap_routes));
    EXPECT_TRUE(active(minimap_object()));
    EXPECT_NEAR(engine::distance(city->Gangster->transform.position(), city->gangster_position[c.place]->transform.position()),
                0, 1e-4f);
    EXPECT_EQ(active(city->mission_5_enemy), c.mission == 4);
}

INSTANTIATE_TEST_SUITE_P(Table, Intros,
                         ::testing::Values(IntroCase{"mission1", &gameplay::acpect1, 0, 0, 25, 0},
                                           IntroCase{"mission2", &gameplay::acpect2, 1, 2, 17, 1},
                                           IntroCase{"mission3", &gameplay::acpect3, 2, 4, 29.1, 2},
                                           IntroCase{"mission4", &gameplay::acpect4, 3, 5, 12, 3},
                                           IntroCase{"mission5", &gameplay::acpect5, 4, 7, 25, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// accept starts the mission and defeat reports one beaten enemy. outro_wait is the length of the
// outro in seconds and is 0 where there is none.
struct PassedCase {
    const char* name;
    void (gameplay::*accept)();
    void (gameplay::*defeat)();
    int    mission;
    int    defeats;  // at default targets, device with 8 GB (mission 1: all 8 enemies)
    int    outro;    // cut-scene entry, -1: none
    double outro_wait;
};

struct Passed : Missions, ::testing::WithParamInterface<PassedCase> {};

TEST_P(Passed, TheTargetCountStartsThePassedSequenceOnce) {
    const auto& c = GetParam();
    start();
    std::invoke(c.accept, city);
    // Longer than the longest intro, 29.1 s, so the body is back on before the defeats are
    // counted.
    run_seconds(30);
    for (int i = 0; i < c.defeats - 1; ++i) std::invoke(c.defeat, city);
    // Longer than the 4 s between the last defeat and the passed sequence, so a sequence started
    // one defeat too early would have hidden the body by now.
    run_seconds(5);
    EXPECT_TRUE(active(city->Gangster));  // one short of the target: nothing
    std::invoke(c.defeat, city);
    std::invoke(c.defeat, city);  // beyond the target: no second sequence
    // No frame runs between the defeats and this line, so the time is that of the deciding defeat.
    const double t0 = now();
    before(t0, 4);
    EXPECT_TRUE(active(city->Gangster));
    after(t0, 4);
    EXPECT_FALSE(active(city->Gangster));
    EXPECT_FALSE(active(city->jutps));
    EXPECT_FALSE(active(minimap_object()));
    // The panel comes 4 s after the deciding defeat, plus the outro if there is one: 14 s for the
    // first mission, 22.5 s for the second, 4 s for the rest. The ad follows 3 s later, so at 17,
    // 25.5 and 7 s.
    const double panel_at = 4 + (c.outro >= 0 ? c.outro_wait : 0);
    if (c.outro >= 0) {
        EXPECT_TRUE(active(city->cutsceneobject));
        EXPECT_TRUE(active(cutscene_object(c.outro)));
        EXPECT_FALSE(playing(city->Gameplay_music));
        before(t0, panel_at);
        EXPECT_FALSE(active(city->mission_passed));
        after(t0, panel_at);
    }
    EXPECT_TRUE(active(city->mission_passed));
    EXPECT_EQ(city->in_mission_des, c.mission == 4);
    before(t0, panel_at + 3);
    EXPECT_EQ(interstitials(), 0);
    after(t0, panel_at + 3);
    EXPECT_EQ(interstitials(), 1);
    if (c.outro >= 0) {
        EXPECT_FALSE(active(city->cutsceneobject));
        EXPECT_FALSE(active(cutscene_object(c.outro)));
    }
    // Long enough for a second sequence to reach its own ad, the slowest taking 25.5 s. It also
    // ends before the timed ad at 93 s could add to the count: the second mission is the longest
    // run and stops at about 90.6 s.
    run_seconds(30);
    EXPECT_EQ(interstitials(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Passed,
    ::testing::Values(PassedCase{"mission1", &gameplay::acpect1, &gameplay::counterenemy, 0, 8, 1, 10},
                      PassedCase{"mission2", &gameplay::acpect2, &gameplay::counterenemy2, 1, 2, 3, 18.5},
                      PassedCase{"mission3", &gameplay::acpect3, &gameplay::counterenemy3, 2, 10, -1, 0},
                      PassedCase{"mission4", &gameplay::acpect4, &gameplay::counterenemy4, 3, 5, -1, 0},
                      PassedCase{"mission5", &gameplay::acpect5, &gameplay::counterenemy5, 4, 5, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With little memory the first mission's target is one, so a single defeat is enough. Cut-scene 1
// is its outro, which begins after the 4 s delay.
TEST_F(Missions, LowMemoryMissionOnePassesWithOneDefeat) {
    engine().device().set_memory_override(4096);
    start();
    city->counterenemy();
    run_seconds(4.1);
    EXPECT_TRUE(active(cutscene_object(1)));
}

// music tells whether continuing resumes the paused track, offers_again whether missions are
// offered afterwards. The last mission, levelno 4, leaves nothing to offer.
struct ContinueCase {
    int  levelno;
    bool music;
    bool offers_again;
};

struct Continue : Missions, ::testing::WithParamInterface<ContinueCase> {};

// Sets up the state after a passed mission by hand instead of playing one, with each item opposite
// to what continuing should leave behind. That way the checks show what countiune_level() changed.
TEST_P(Continue, StoresTheMissionAndReturnsToFreeRoam) {
    const auto& c = GetParam();
    start();
    city->Gameplay_music->pause();
    city->levelno        = c.levelno;
    city->in_mission     = true;
    city->in_mission_des = true;
    city->level[c.levelno]->set_active(true);
    city->mission_passed->set_active(true);
    city->Gangster->set_active(false);
    city->jutps->set_active(false);
    minimap_object()->set_active(false);
    city->countiune_level();
    EXPECT_FALSE(city->in_mission);
    EXPECT_EQ(city->in_mission_des, !c.offers_again);
    EXPECT_TRUE(active(city->jutps));
    EXPECT_TRUE(active(city->Gangster));
    EXPECT_FALSE(active(city->mission_passed));
    EXPECT_FALSE(active(city->level[c.levelno]));
    EXPECT_TRUE(active(minimap_object()));
    EXPECT_FALSE(active(city->mission_des_btn_minimap[c.levelno]));
    EXPECT_TRUE(completed(c.levelno));
    // No change is left waiting, so the completion was written out within the call and not at some
    // later save.
    EXPECT_EQ(prefs().pending_changes(), 0u);
    EXPECT_EQ(playing(city->Gameplay_music), c.music);
    // Exactly one instruction may play, the one with the mission's own index.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(playing(city->mission_complete_instruction[i]), i == c.levelno);
    EXPECT_FALSE(active(city->minimap_routes));  // the route is cleared
    // Just past the 60 s after which the next mission is offered.
    run_seconds(60.1);
    EXPECT_EQ(active(city->mission_des_panel), c.offers_again);
}

INSTANTIATE_TEST_SUITE_P(Values, Continue,
                         ::testing::Values(ContinueCase{0, true, true}, ContinueCase{1, true, true},
                                           ContinueCase{2, false, true}, ContinueCase{3, false, true},
                                           ContinueCase{4, false, false}),
                         testing_support::CaseName{});

// The defeat counter carries over from the first run: two defeats reached the target of 2, so one
// more in the second run is already enough. What the new run has to renew is the rule, checked in
// Passed, that the sequence starts only once.
TEST_F(Missions, AMissionRunAgainCanPassAgain) {
    start();
    city->acpect2();
    city->counterenemy2();
    city->counterenemy2();
    // Covers the whole first sequence, whose ad comes 25.5 s after the defeat, so nothing from it
    // is pending when the mission is continued.
    run_seconds(30);
    city->countiune_level();
    city->acpect2();
    city->counterenemy2();  // already past the target: this run's first defeat passes it
    run_seconds(4.1);
    // Entry 3 is the second mission's outro; its intro is entry 2, so the intro that is still
    // running cannot satisfy this check.
    EXPECT_TRUE(active(cutscene_object(3)));
}

// The ad comes 3 s after the death and the fail panel 4 s after it, each checked just before and
// just after its time.
TEST_F(Missions, DeathShowsTheAdThenFailsAndStoresTheMission) {
    start();
    city->levelno = 2;
    // Lets the ad timer climb to about 50, so that the reset by the death is visible below.
    run_seconds(50);
    const double t0 = now();
    city->counterplayer();
    EXPECT_LT(city->ad_timer(), 0.05f);
    before(t0, 3);
    EXPECT_EQ(interstitials(), 0);
    after(t0, 3);
    EXPECT_EQ(interstitials(), 1);
    before(t0, 4);
    EXPECT_FALSE(active(city->failpanel));
    EXPECT_FALSE(completed(2));
    after(t0, 4);
    EXPECT_TRUE(completed(2));
    EXPECT_TRUE(active(city->failpanel));
    EXPECT_FALSE(active(city->jutps));
    EXPECT_FALSE(active(city->Gangster));
}

// Each wait of 5 s outlasts the 4 s before the fail panel, so the first one proves that a single
// death of two leads to nothing. The deaths add up across the waits.
TEST_F(Missions, DeathsBelowTheLimitDoNotFail) {
    start();
    city->maxplayer = 2;
    city->counterplayer();
    run_seconds(5);
    EXPECT_FALSE(active(city->failpanel));
    city->counterplayer();
    run_seconds(5);
    EXPECT_TRUE(active(city->failpanel));
}

// Started, passed and failed reach analytics as one group event each; a death in free roam is no
// mission's failure.
TEST_F(Missions, MomentsOfAMissionReachAnalytics) {
    kits::analytics_sdk::install(engine());
    {
        engine::Engine::BuildScope scope(engine());
        make("analytics").add<FirebaseAnalyticsHandler>().InitializeFirebase_Analytics();
    }
    // Lowers the first mission's target to one, so the single counterenemy() call passes it and
    // the event reports one enemy.
    engine().device().set_memory_override(4096);
    start();
    city->maxplayer = 2;
    // This death happens before any mission is accepted. It sends no event but still counts
    // towards maxplayer, so the later death is the second and the failed event reports two.
    city->counterplayer();
    city->acpect1();
    city->counterenemy();
    // The first mission's sequence takes 17 s up to its ad, so it is over before the mission is
    // continued.
    run_seconds(30);
    city->countiune_level();
    city->acpect2();
    city->counterplayer();
    using Json = nlohmann::json;
    const auto event = [](const char* name, Json params) { return Json{{"name", name}, {"params", std::move(params)}}; };
    // The whole history is compared, so an extra event or a different order fails as well.
    // Missions are numbered from one here, unlike levelno. No frame runs after the last death, so
    // the failed event has to be sent within the call, ahead of the fail panel.
    EXPECT_EQ(kits::analytics_sdk::Analytics::current().history(),
              (Json{event("Mission_Started", {{"mission", "1"}}), event("Mission_Passed", {{"mission", "1"}, {"enemies", "1"}}),
                    event("Mission_Started", {{"mission", "2"}}), event("Mission_Failed", {{"mission", "2"}, {"deaths", "2"}})}));
}

}  // namespace
}  // namespace city_tests
