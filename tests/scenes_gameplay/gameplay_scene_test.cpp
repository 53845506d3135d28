// The assembled city scene: every required field set and every button wired to a registered
// operation; the roster, the missions and the cut-scenes as the controller indexes them; the
// scene starting and running with pedestrians, traffic and the memory rule.
#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/media/timeline_player.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "engine/render/skinned_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/gameplay/gameplay_operations.h"
#include "game/city/life/enemy_health_bar.h"
#include "game/city/life/car_swap_manager.h"
#include "game/city/life/city_life_operations.h"
#include "scenes/gameplay/hud_guidance.h"
#include "game/city/life/population_manager.h"
#include "kits/character/enemy_brain.h"
#include "kits/character/health.h"
#include "kits/helicopter/collectable.h"
#include "kits/helicopter/flight_controller.h"
#include "kits/minimap/minimap_renderer.h"
#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/driving_controls.h"
#include "scenes/gameplay/gameplay_builder.h"
#include "scenes/gameplay/takeover_car_templates.h"
#include "scenes/gameplay/hud_labels.h"
#include "scenes/gameplay_scene.h"
#include "scenes/scene_checks.h"
#include "tests/support/fixture.h"

namespace {

using engine::SceneObject;

class GameplaySceneTest : public testing_support::EngineTest {
protected:
    GameplaySceneTest() {
        register_gameplay_operations(engine().operations());
        register_city_life_operations(engine().operations());
        engine().set_build_list({engine::SceneEntry{4, "gameplay", [](engine::Scene& scene) {
                                     scenes::city_play::assemble_gameplay(scene);
                                 }}});
    }

    // Loads the scene as the build list does at the given device memory and runs its first frame.
    void load(int memory_mb = 8192) {
        engine().device().set_memory_override(memory_mb);
        engine().load_scene("gameplay");
        run_frames(2);
        city = gameplay::Instance.get();
        ASSERT_NE(city, nullptr);
    }
    SceneObject& named(const std::string& name) {
        SceneObject* o = engine().find_object(name);
        if (!o) ADD_FAILURE() << "no object named " << name;
        return *o;
    }
    bool active(const std::string& name) { return named(name).active_in_hierarchy(); }
    void click(const std::string& name) {
        SceneObject* o = engine().find_object(name, true);
        ASSERT_NE(o, nullptr) << name << " is not shown";
        ASSERT_NE(o->get<engine::Button>(), nullptr) << name;
        o->get<engine::Button>()->click();
    }

    void call_accept(int mission) {
        static constexpr std::array<void (gameplay::*)(), 5> accepts{&gameplay::acpect1, &gameplay::acpect2,
                                                                     &gameplay::acpect3, &gameplay::acpect4,
                                                                     &gameplay::acpect5};
        (city->*accepts.at(std::size_t(mission)))();
    }

    gameplay* city = nullptr;
};

TEST_F(GameplaySceneTest, EveryRequiredFieldIsSetAndEveryButtonCallsARegisteredOperation) {
    engine::Scene& scene = engine().open_empty_scene("gameplay", 4);
    const auto checks    = scenes::city_play::assemble_gameplay(scene);
    EXPECT_EQ(scenes::city_play::missing_fields(checks), std::vector<std::string>{});
    EXPECT_EQ(scenes::city_play::unknown_operations(checks, engine().operations()), std::vector<std::string>{});
    EXPECT_GT(checks.buttons.size(), 40u);
}

// The same through the scenes' shared check list, as the build list builds the scene.
// A player reads words on every HUD button: no label is an identifier (no underscore, no
// lower-case start, no case change inside a word), whatever the button's object is named.
TEST_F(GameplaySceneTest, EveryButtonShowsAPlainLabelNotItsIdentifier) {
    engine::Scene& scene = engine().open_empty_scene("gameplay", 4);
    const auto checks    = scenes::city_play::assemble_gameplay(scene);
    const auto identifier_like = [](const std::string& text) {
        if (text.empty() || std::islower(static_cast<unsigned char>(text[0]))) return true;
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i] == '_') return true;
            if (std::isupper(static_cast<unsigned char>(text[i])) && std::islower(static_cast<unsigned char>(text[i - 1])))
                return true;  // "MusicOn", "helecopterEnter"
        }
        return false;
    };
    int checked = 0;
    for (const auto& wired : checks.buttons) {
        if (!wired.button) continue;
        SceneObject* label = wired.button->object().find_child("label");
        ASSERT_NE(label, nullptr) << wired.object_name;
        const std::string text = label->get<engine::Text>()->text;
        EXPECT_FALSE(identifier_like(text.substr(0, text.find(" ["))))  // a key hint may follow
            << wired.object_name << " shows '" << text << "'";
        ++checked;
    }
    EXPECT_GT(checked, 40);
    EXPECT_EQ(scenes::city_play::hud_label("Door_btn_Enter"), "Enter");
    EXPECT_EQ(scenes::city_play::hud_label("some_new_btn2"), "Some new btn2") << "an unknown name still reads as words";
}

TEST_F(GameplaySceneTest, TheSharedSceneChecksFindNothingToReport) {
    engine::Scene& scene = engine().open_empty_scene("gameplay", 4);
    scenes::build_gameplay_scene(scene);
    EXPECT_EQ(scenes::check_scene(scene, engine().operations()), std::vector<std::string>{});
}

TEST_F(GameplaySceneTest, RosterAndBodyAreLaidOutAsTheControllerAndTakeoverIndexThem) {
    load();
    SceneObject& body = *city->Gangster;
    EXPECT_EQ(body.tag, "Player");
    for (std::size_t k = 1; k <= 10; ++k) EXPECT_NE(body.child(k).get<engine::SkinnedRenderer>(), nullptr) << k;
    auto* swap = body.get<CarSwapManager>();
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap->rccCarPrefab.size(), 18u);
    ASSERT_EQ(city->cars.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const std::string zone = "Player" + std::to_string(i + 1);
        EXPECT_NE(city->cars[std::size_t(i)]->find_child(zone), nullptr) << zone;
    }
    EXPECT_NE(city->helecopter->child(1).get<kits::helicopter::FlightController>(), nullptr);
    EXPECT_EQ(city->cutscene.size(), 9u);
    const double lengths[9] = {25, 10, 17, 18.5, 29.1, 12, 15, 25, 9.5};
    for (std::size_t k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(city->cutscene[k]->timeline->length, lengths[k]) << k;
}

TEST_F(GameplaySceneTest, FlyingIntoAPickupRefuelsTheHelicopter) {
    load();
    const auto pickups = engine().find_all<kits::helicopter::Collectable>();
    ASSERT_EQ(pickups.size(), 3u);
    city->helecpter_enter();
    run_frames(2);
    auto* flight = city->helecopter->child(1).get<kits::helicopter::FlightController>();
    ASSERT_TRUE(flight && flight->is_live());
    flight->fuel      = 10;
    flight->use_input = false;
    city->helicopter_model->transform.set_position(pickups[0]->transform().position() + engine::Vec3(0, 1, 0));
    run_frames(3);
    EXPECT_FALSE(pickups[0]->available());
    EXPECT_GT(flight->fuel, 35);
}

// Flown, the helicopter is filmed by its own camera, which has it in view; left, it stays where
// the flight ended, on what lies below (it does not hang in the air), with the body beside it.
TEST_F(GameplaySceneTest, TheHelicopterIsFilmedInFlightAndLeftWhereItLandedWithTheBodyBeside) {
    struct Case {
        const char* name;
        double      descent_seconds;  // sinking at full lift before getting out
    };
    for (const Case c : {Case{"landed", 12}, Case{"left in the air", 0}}) {
        SCOPED_TRACE(c.name);
        load();
        const engine::Vec3 pad = city->helicopter_dummy->transform.position();
        city->helecpter_enter();
        run_frames(2);
        auto* flight = city->helicopter_model->get<kits::helicopter::FlightController>();
        ASSERT_TRUE(flight && flight->is_live());
        flight->use_input = false;
        flight->lift      = 1;
        flight->pitch     = 0.6f;
        run_seconds(4);

        const auto* view = engine().find_object("helicopter camera", true);
        ASSERT_NE(view, nullptr) << "no camera of its own while flown";
        const engine::Vec3 seen = view->get<engine::Camera>()->world_to_viewport(city->helicopter_model->transform.position(), 16.0f / 9);
        EXPECT_GT(seen.z, 0) << "in front of the camera";
        EXPECT_TRUE(seen.x > 0.2f && seen.x < 0.8f && seen.y > 0.2f && seen.y < 0.8f) << seen.x << ", " << seen.y;
        EXPECT_FALSE(city->jutps->active_in_hierarchy());

        flight->pitch = 0;
        flight->lift  = -1;
        run_seconds(c.descent_seconds);
        const engine::Vec3 flight_end = city->helicopter_model->transform.position();
        city->helecpter_exit();
        run_frames(2);
        EXPECT_FALSE(engine().find_object("helicopter camera", true)) << "the flight's camera goes with the flight";
        const engine::Vec3 parked = city->helicopter_dummy->transform.position();
        EXPECT_GT(engine::distance(parked, pad), 30.0f) << "not back on the pad";
        EXPECT_NEAR(parked.x, flight_end.x, 0.01f);
        EXPECT_NEAR(parked.z, flight_end.z, 0.01f);
        if (c.descent_seconds > 0) EXPECT_NEAR(parked.y, flight_end.y, 0.3f) << "set down where it landed";
        else EXPECT_LT(parked.y, flight_end.y - 10) << "set down below the end of the flight";
        EXPECT_NEAR(city->helicopter_dummy->transform.up().y, 1, 1e-3f) << "upright";
        const engine::Vec3 body = city->Gangster->transform.position();
        EXPECT_LT(engine::distance(engine::Vec3(body.x, 0, body.z), engine::Vec3(parked.x, 0, parked.z)), 6.0f) << "beside it";
        EXPECT_NEAR(body.y, parked.y, 0.5f);
    }
}

// Leaving a taken-over car is seen from the kerb, as getting in is: the children the exit shows
// (3 to 6) bring a camera that looks at the car, and it goes with the ones the exit hides again
// (4 to 6) when the body stands beside the car.
TEST_F(GameplaySceneTest, LeavingATakeoverCarIsSeenFromTheKerbUntilTheBodyStandsBesideIt) {
    SceneObject& car = make("takeover");
    scenes::city_play::takeover_car_template(0)(car);
    ASSERT_GE(car.child_count(), 7u);
    const auto live_camera = [&car]() -> const engine::Camera* {
        for (engine::Camera* camera : engine::render_world().cameras())
            for (const SceneObject* o = &camera->object(); o; o = o->parent())
                if (o == &car) return camera;
        return nullptr;
    };
    run_frames(1);
    EXPECT_EQ(live_camera(), nullptr) << "none while driven";
    for (std::size_t k = 3; k <= 6; ++k) car.child(k).set_active(true);
    run_frames(1);
    const engine::Camera* kerb = live_camera();
    ASSERT_NE(kerb, nullptr) << "the way out is seen";
    const engine::Vec3 seen = kerb->world_to_viewport(car.transform.position(), 16.0f / 9);
    EXPECT_GT(seen.z, 0) << "the car in front of the camera";
    EXPECT_TRUE(seen.x > 0.1f && seen.x < 0.9f && seen.y > 0.1f && seen.y < 0.9f) << seen.x << ", " << seen.y;
    for (std::size_t k = 4; k <= 6; ++k) car.child(k).set_active(false);
    run_frames(1);
    EXPECT_EQ(live_camera(), nullptr) << "the body's own view is back";
}

// A pedal held down as the car is left (the finger still on the gas) is let go with the controls:
// the next car driven does not set off by itself.
TEST_F(GameplaySceneTest, APedalHeldWhileLeavingTheCarIsNotStillDownInTheNextOne) {
    load();
    city->car_enter();
    run_seconds(2);
    auto* controls = city->rcc_canvas->get<kits::vehicle::DrivingControls>();
    ASSERT_NE(controls, nullptr);
    controls->press_gas(true);  // as the gas button's pointer-down does
    run_frames(2);
    auto* car = city->cars[std::size_t(city->carno)]->get<kits::vehicle::CarController>();
    EXPECT_EQ(car->throttle, 1);
    city->car_exit();
    run_seconds(2);
    city->car_enter();
    run_seconds(2);
    ASSERT_TRUE(active("rcc_canvas"));
    EXPECT_EQ(car->throttle, 0) << "no finger on the gas any more";
}

TEST_F(GameplaySceneTest, MissionEnemiesMatchTheTargetsAndFightBack) {
    load();
    const std::vector<engine::Ref<SceneObject>>* lists[5] = {&city->missionenemy1, &city->missionenemy2, &city->missionenemy3,
                                                           &city->missionenemy4, &city->missionenemy5};
    const int targets[5] = {city->maxenemy, city->maxenemy2, city->maxenemy3, city->maxenemy4, city->maxenemy5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(int(lists[i]->size()), targets[i]) << "mission " << i + 1;
        for (const auto& enemy : *lists[i]) {
            EXPECT_NE(enemy->get<kits::character::Health>(), nullptr);
            ASSERT_NE(enemy->get<kits::character::EnemyBrain>(), nullptr);
            EXPECT_EQ(enemy->get<kits::character::EnemyBrain>()->target.get(), city->Gangster.get());
        }
    }
}

TEST_F(GameplaySceneTest, EnemyDeathsCountTowardsTheirMission) {
    load();
    city->missionenemy2[0]->get<kits::character::Health>()->take_damage(1000);
    city->missionenemy3[4]->get<kits::character::Health>()->take_damage(1000);
    EXPECT_EQ(city->minenemy2, 1);
    EXPECT_EQ(city->minenemy3, 1);
    EXPECT_EQ(city->minenemy, 0);
    EXPECT_FALSE(city->missionenemy2[0]->active_self());
    // The health bar over a wounded enemy of a running mission shows what is left.
    city->level[2]->set_active(true);
    city->mission_3_enemy->set_active(true);
    auto& wounded = *city->missionenemy3[1]->get<kits::character::Health>();
    wounded.take_damage(wounded.max_health / 2);
    run_frames(1);
    SceneObject* bar = city->missionenemy3[1]->find_child("health bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->get<EnemyHealthBar>()->healthFill->fill_amount(), 0.5f);
    EXPECT_TRUE(bar->get<engine::Canvas>()->in_world) << "the bar stands in the world, not over the screen";
    city->Gangster->get<kits::character::Health>()->take_damage(1e6f);
    EXPECT_EQ(city->minplayer, 1);
}

TEST_F(GameplaySceneTest, TheMemoryRuleShowsOneOrAllEnemiesOfMissionOne) {
    struct Case {
        int  memory_mb;
        int  target;
        bool last_shown;
    };
    for (const Case c : {Case{8192, 7, true}, Case{4096, 1, false}}) {
        SCOPED_TRACE(c.memory_mb);
        load(c.memory_mb);
        EXPECT_EQ(city->maxenemy, c.target);
        EXPECT_TRUE(city->missionenemy1[0]->active_self());
        EXPECT_EQ(city->missionenemy1[6]->active_self(), c.last_shown);
        EXPECT_EQ(active("traffic"), c.memory_mb >= 7168);
        EXPECT_EQ(active("Population"), c.memory_mb >= 7168);
    }
}

TEST_F(GameplaySceneTest, TheCityStartsAndLivesAroundTheBody) {
    load();
    EXPECT_TRUE(active("ENV"));
    const engine::Vec3 at = city->Gangster->transform.position(), start = city->gamestart_pos[0]->transform.position();
    EXPECT_NEAR(at.x, start.x, 0.01f);
    EXPECT_NEAR(at.z, start.z, 0.01f);
    EXPECT_TRUE(active("Door_btn_Enter"));  // the body starts in the boarding zone of car 1
    run_seconds(6);
    auto* crowd = engine().find_first<PopulationManager>();
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->personPrefabs.size(), 4u);
    EXPECT_GE(crowd->paths.size(), 12u);
    // Nothing in the scene complains, but for the ad facade that lives in the boot scene.
    std::vector<std::string> complaints;
    for (const auto& line : log().captured())
        if (line.level != engine::LogLevel::info && !line.text.starts_with("No ad facade in this run"))
            complaints.push_back(line.text);
    EXPECT_EQ(complaints, std::vector<std::string>{});
}

// Each intro puts the body beside its start, outside the start zone: the offer it just accepted
// does not come back, and the target is a walk away.
TEST_F(GameplaySceneTest, AfterEachIntroTheBodyStandsOutsideTheStartZone) {
    const double intros[5] = {25, 17, 29.1, 12, 25};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        load();
        engine().guarded("accept", [&] { call_accept(i); });
        run_seconds(intros[i] + 1);
        EXPECT_TRUE(city->Gangster->active_in_hierarchy());
        EXPECT_FALSE(city->missions_panel[std::size_t(i)]->active_in_hierarchy());
        EXPECT_GT(engine::distance(city->Gangster->transform.position(), city->manimap_destination[std::size_t(i)]->transform.position()), 10.0f);
    }
}

TEST_F(GameplaySceneTest, PauseAndResumeThroughTheButtons) {
    load();
    click("pause");
    EXPECT_TRUE(active("loadingpanel"));
    run_seconds(4.6);
    EXPECT_TRUE(active("pausepanel"));
    click("resume");
    EXPECT_FALSE(active("pausepanel"));
    EXPECT_FALSE(active("rcc_canvas")) << "on foot the driving controls stay away";
    EXPECT_TRUE(active("move_stick"));
}

// While a mission's result shows the pause is refused: its button is greyed and its key opens
// nothing; both work again once the result is put away.
TEST_F(GameplaySceneTest, ThePauseButtonAndKeyRestWhileAResultShows) {
    load();
    city->show_result(city->failpanel);
    run_frames(1);
    EXPECT_FALSE(named("pause").get<engine::Button>()->interactable);
    engine::input().press_key("escape");
    run_frames(1);
    engine::input().release_key("escape");
    run_seconds(5);
    EXPECT_FALSE(active("loadingpanel"));
    EXPECT_FALSE(active("pausepanel"));

    city->failpanel->set_active(false);
    run_frames(1);
    EXPECT_TRUE(named("pause").get<engine::Button>()->interactable);
    engine::input().press_key("escape");
    run_frames(1);
    engine::input().release_key("escape");
    EXPECT_TRUE(active("loadingpanel")) << "the pause's ad comes first";
}

}  // namespace

namespace {

// A new player's first sight: mission 1's start is the nearest, the objective line names it,
// the map marks every start, and the get-in key, written on its button, boards the car.
TEST_F(GameplaySceneTest, MissionOneIsTheNearestStartAndTheKeysWorkTheButtons) {
    load();
    const engine::Vec3 at = city->Gangster->transform.position();
    std::vector<float> distances;
    for (const auto& tag : city->mission_tag) distances.push_back(engine::distance(tag->transform.position(), at));
    EXPECT_EQ(std::min_element(distances.begin(), distances.end()) - distances.begin(), 0);
    EXPECT_LT(distances[0], 40);
    run_seconds(12);  // the welcome scene
    const auto* line = named("objective text").get<engine::Text>();
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->text->find("mission 1"), std::string::npos) << line->text;
    std::size_t start_marks = 0;
    for (const auto& mark : city->minimap_render->marks)
        for (const auto& tag : city->mission_tag) start_marks += mark.object == tag;
    EXPECT_EQ(start_marks, 5u);

    ASSERT_TRUE(active("Door_btn_Enter"));
    const auto* label = named("Door_btn_Enter").find_child("label")->get<engine::Text>();
    EXPECT_TRUE(label->text->ends_with("[E]")) << label->text;
    engine::input().press_key("e");
    run_frames(1);
    engine::input().release_key("e");
    run_seconds(3);
    EXPECT_TRUE(active("rcc_canvas")) << "driving";
    EXPECT_FALSE(active("move_stick")) << "the walking stick gives way to the driving controls";
    // A mission starts on foot: the driver is told to get out at the marker.
    EXPECT_NE(line->text->find("mission 1), get out [E] and walk in"), std::string::npos) << line->text;
    // In the start zone the zone's own instruction takes the line's place.
    city->instructions_cartrigger->set_active(true);
    run_frames(1);
    EXPECT_FALSE(active("objective")) << line->text;
    EXPECT_EQ(scenes::city_play::objective_for(*city), "");
}

}  // namespace

namespace {

void collect_names(const SceneObject& o, std::map<std::string, std::vector<std::string>>& paths, const std::string& parent) {
    const std::string path = parent.empty() ? o.name : parent + "/" + o.name;
    paths[o.name].push_back(path);
    for (const auto& child : o.children()) collect_names(*child, paths, path);
}

}  // namespace

// The names testers give the console (zones, markers, signs, waypoints, traffic cars) each find
// one object of the running city, and a zone keeps its tag as its name where that is its alone.
TEST_F(GameplaySceneTest, NamesATesterGivesAreUniqueInTheCity) {
    load();
    run_frames(30);  // traffic and pedestrians spawned
    std::map<std::string, std::vector<std::string>> paths;
    engine().visit_objects([&](SceneObject& o) {
        if (!o.parent()) collect_names(o, paths, "");
        return true;
    });
    const auto addressed = [](const std::string& name) {
        for (const char* start : {"helecopter", "marker", "Neon ", "Path ", "TrafficCar", "Zone", "zone"})
            if (name.starts_with(start)) return true;
        return false;
    };
    for (const auto& [name, where] : paths)
        if (addressed(name)) {
            EXPECT_EQ(where.size(), 1u) << "'" << name << "' names " << where.size() << " objects, e.g. " << where.back();
        }
    ASSERT_EQ(paths.count("helecopter zone"), 1u) << "the helicopter's boarding zone yields the name to the helicopter";
    EXPECT_EQ(paths.count("helecopter"), 1u);
    SceneObject* zone = engine().find_object("helecopter zone");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->tag, "helecopter");
}
