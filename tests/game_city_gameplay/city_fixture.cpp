/*
 * Builds the object graph the city tests run against and reads back what the ad code did.
 * build_city() opens an engine build scope in which build_objects() makes the objects through
 * object(), objects(), audio() and make_car() and stores references to them in the fields of the
 * gameplay component. Once the scope has closed, the ad manager is connected to the ad facade. The
 * city and ad_manager pointers are set during that build, so helpers that read through them need
 * build_city() to have run. Tests adjust the scene between the build and the first frame.
 */
#include "tests/game_city_gameplay/city_fixture.h"

#include "engine/physics/box_collider.h"
#include "engine/ui/slider.h"
#include "engine/physics/capsule_collider.h"
#include "game/ads/admob_manager.h"
#include "game/ads/ads_controller.h"
#include "game/city/gameplay/carplayercollision.h"
#include "game/city/gameplay/playercollision.h"
#include "game/city/life/population_manager.h"
#include "kits/helicopter/flight_controller.h"
#include "kits/vehicle/vehicle_camera.h"

namespace city_tests {

// 8192 lies above the 7168 from which EnemyMemory expects all eight enemies of the first mission,
// so tests get the full enemy set by default. A test for less memory overrides the value again
// before start().
CityTest::CityTest() { engine().device().set_memory_override(8192); }

engine::Preferences& CityTest::prefs() { return engine::prefs(); }

Object CityTest::object(const std::string& name, SceneObject* parent) {
    SceneObject& o = parent ? parent->add_child(name) : make(name);
    return Object(o);
}

// The number in a name equals the index in the list: objects("door", 3) gives door0, door1 and
// door2. A count of zero gives an empty list.
std::vector<Object> CityTest::objects(const std::string& prefix, int count) {
    std::vector<Object> out;
    for (int i = 0; i < count; ++i) out.push_back(object(prefix + std::to_string(i)));
    return out;
}

// The clip is generated in code, so the tests need no sound asset, and each source gets a clip of
// its own.
engine::Ref<engine::AudioSource> CityTest::audio(const std::string& name) {
    auto& source = make(name).add<engine::AudioSource>();
    source.clip  = engine::AudioClip::tone(name, 440, 30);
    return engine::Ref<engine::AudioSource>(source);
}

// A car: body, controller, the seat child (child 0), a minimap camera and the in-car handler.
SceneObject& CityTest::make_car(int index) {
    SceneObject& car = make("car" + std::to_string(index));
    // Car 0 stands at x = 20 and car 3 at x = 80, all at z = 40. The spacing of 20 keeps the
    // colliders, 2 wide, from touching.
    car.transform.set_position(engine::Vec3(20.0f * static_cast<float>(index + 1), 0, 40));
    car.add<engine::BoxCollider>().size = engine::Vec3(2, 1.5f, 4);
    // The scene has no ground, so with gravity the body would fall away from the position set
    // above.
    car.add<engine::RigidBody>().use_gravity = false;
    car.add<kits::vehicle::CarController>();
    car.add<kits::minimap::MinimapCamera>();
    car.add<carplayercollision>();
    car.add_child("seat");
    return car;
}

void CityTest::build_city() {
    {
        // The inner block closes the scope before the manager is connected.
        // AdsController::Instance is dereferenced right after it, so the facade made in
        // build_objects() must have set it by then.
        engine::Engine::BuildScope scope(engine());
        build_objects();
    }
    // Connected after creation, so the facade does not start the manager.
    AdsController::Instance->_admobManager = engine::Ref<AdmobManager>(ad_manager);
}

void CityTest::build_objects() {
    // Kept in the fixture as well as in the car doors' animators, so a test can compare an
    // animator's controller with it. It has to exist before the Car_Door loop below hands it out.
    scene_door_controller = std::make_shared<engine::AnimationController>("door idle");

    SceneObject& root = make("gameplay");
    city              = &root.add<gameplay>();
    gameplay& g       = *city;

    g.load_ad = object("load_ad");
    for (auto* list : {&g.missionenemy1, &g.missionenemy2, &g.missionenemy3, &g.missionenemy4, &g.missionenemy5})
        *list = objects("enemy" + std::to_string(list - &g.missionenemy1 + 1) + "_", 8);
    for (int i = 0; i < 4; ++i) g.cars.push_back(Object(make_car(i)));
    g.level  = objects("level", 5);
    g.doors  = objects("door", 3);
    // These animators start disabled and without a controller, unlike those of the car doors
    // below.
    for (auto& d : g.doors) d->add<engine::Animator>().set_enabled(false);
    g.Car_Door = objects("car_door", 4);
    for (auto& d : g.Car_Door) d->add<engine::Animator>().set_controller(scene_door_controller);
    g.playeridle  = objects("idle", 4);
    g.Playergetin = objects("getin", 4);
    g.mission_tag = objects("mission_tag", 5);

    SceneObject& gangster = make("Gangster");
    gangster.tag          = "Player";
    gangster.add<engine::CapsuleCollider>();
    gangster.add<engine::RigidBody>().use_gravity = false;
    // health() dereferences this component without a check, so it has to stay on the on-foot body.
    gangster.add<kits::character::Health>();
    gangster.add<kits::minimap::MinimapCamera>();
    gangster.add<Playercollision>();
    g.Gangster = Object(gangster);

    // Only the on-foot body is listed at first; tests that follow a car replace the whole list.
    g.activeplayer = {g.Gangster};
    g.Playergetexit = objects("getexit", 4);
    g.gamestart_pos = objects("start", 4);
    for (int i = 0; i < 4; ++i) {
        // Each start place has its own position and heading: x runs 0 to 3 while the yaw runs 0,
        // 90, 180, 270. A test can tell from either which place was used.
        g.gamestart_pos[i]->transform.set_position(engine::Vec3(float(i), 0, -10));
        g.gamestart_pos[i]->transform.set_euler(engine::Vec3(0, 90.0f * float(i), 0));
    }
    g.missions_panel      = objects("missions_panel", 5);
    g.carenterCamera      = objects("enter_camera", 4);
    g.mission_start_des   = objects("mission_start", 5);
    g.gangster_position   = objects("gangster_position", 6);
    // The places lie one unit apart, from x = 100 to x = 105, so the 1e-4 tolerance in Intros
    // matches a single one of them. Six are needed because the fifth mission uses index 5.
    for (int i = 0; i < 6; ++i) g.gangster_position[i]->transform.set_position(engine::Vec3(100.0f + float(i), 0, 0));
    g.Playerpositionexit  = objects("exit_place", 4);
    g.manimap_destination = objects("mission_target", 5);
    g.Playerpositiongetin = objects("getin_place", 4);
    g.mission_des_btn_minimap = objects("mission_button", 5);
    // Nine entries, 0 to 8; the mission tables refer to them by index for intros and outros, so
    // their order matters.
    for (int i = 0; i < 9; ++i) {
        auto& player = make("cutscene" + std::to_string(i)).add<engine::TimelinePlayer>();
        g.cutscene.push_back(engine::Ref<engine::TimelinePlayer>(player));
    }
    g.playerpos = objects("playerpos", 4);
    for (int i = 0; i < 4; ++i) g.playerpos[i]->transform.set_position(engine::Vec3(-5, 0, 10.0f * float(i)));
    g.car_instruction              = {audio("car_instruction0"), audio("car_instruction1")};
    for (int i = 0; i < 5; ++i) g.mission_complete_instruction.push_back(audio("complete" + std::to_string(i)));
    g.clickSounds = {engine::AudioClip::tone("click", 880, 0.2)};

    g.ENV = object("ENV");
    g.ENV->set_active(false);
    // Pairing each field's address with a name lets one loop give both two-wheelers the same body
    // and child.
    for (auto [field, name] : {std::pair{&g.bike, "bike"}, std::pair{&g.cycle, "cycle"}}) {
        SceneObject& two_wheeler = make(name);
        two_wheeler.add<engine::RigidBody>().use_gravity = false;
        two_wheeler.add_child("stand");
        *field = Object(two_wheeler);
    }
    g.jutps      = object("jutps");
    g.traffic    = object("traffic");
    g.musicon    = object("musicon");
    g.sounddon   = object("sounddon");
    g.bike_btn   = object("bike_btn");
    g.failpanel  = object("failpanel");
    g.musiccoff  = object("musiccoff");
    g.sounddoff  = object("sounddoff");
    g.mobile_btn = object("mobile_btn");
    g.pausepanel = object("pausepanel");
    SceneObject& camera = make("rcc_camera");
    g.rcc_camera        = engine::Ref<kits::vehicle::VehicleCamera>(camera.add<kits::vehicle::VehicleCamera>());
    // The reference stays usable while the object is off, and rcc_camera_object() gets back to the
    // object through it.
    camera.set_active(false);
    g.rcc_canvas = object("rcc_canvas");

    SceneObject& population = make("Population");
    population.add<PopulationManager>();
    g.Population = Object(population);

    SceneObject& heli = make("helecopter");
    heli.add_child("rotor");
    SceneObject& flying = heli.add_child("flying body");
    flying.add<kits::helicopter::FlightController>();
    // Only the parent is switched off. The flying body leaves the active hierarchy while its own
    // flag is untouched, which is the difference between active() and self_active().
    heli.set_active(false);
    g.helecopter   = Object(heli);
    g.health_btn   = object("health_btn");
    g.hp_exit_pos  = object("hp_exit_pos");
    g.hp_exit_pos->transform.set_position(engine::Vec3(7, 0, 7));
    g.loadingpanel = object("loadingpanel");
    g.traffic_cube = object("traffic_cube");
    g.traffic_cube->transform.set_position(engine::Vec3(0, 3, 0));
    g.damage_repair   = object("damage_repair");
    g.Door_btn_Exit   = object("Door_btn_Exit");
    g.mission_passed  = object("mission_passed");
    g.Door_btn_Enter  = object("Door_btn_Enter");
    SceneObject& routes = make("minimap_routes");
    routes.add<kits::minimap::MinimapRoute>();
    g.minimap_routes = Object(routes);
    g.cutsceneobject = object("cutsceneobject");
    g.mission_1_enemy = object("mission_1_enemy");
    g.mission_2_enemy = object("mission_2_enemy");
    g.mission_3_enemy = object("mission_3_enemy");
    g.mission_4_enemy = object("mission_4_enemy");
    g.mission_5_enemy = object("mission_5_enemy");
    g.helecopter_exit = object("helecopter_exit");
    // This refers to the flying child, not to the helicopter root stored in g.helecopter, so the
    // two can be switched and moved separately.
    g.helicopter_model = Object(flying);
    flying.add<kits::minimap::MinimapCamera>();
    g.helicopter_dummy = object("helicopter_dummy");
    g.helicopter_dummy->transform.set_position(engine::Vec3(50, 0, 50));
    g.helecopter_enter        = object("helecopter_enter");
    g.mission_des_panel       = object("mission_des_panel");
    g.instructions_cartrigger = object("instructions_cartrigger");
    g.carSpawnPoint1          = object("spawn");
    g.carSpawnPoint1->transform.set_position(engine::Vec3(0, 0, 30));
    g.carSpawnPoint1->transform.set_euler(engine::Vec3(0, 45, 0));
    g.heli_slider = engine::Ref<engine::Slider>(make("heli_slider").add<engine::Slider>());
    SceneObject& minimap = make("minimap_render");
    g.minimap_render     = engine::Ref<kits::minimap::MinimapRenderer>(minimap.add<kits::minimap::MinimapRenderer>());
    // Separate controllers from scene_door_controller, so a test can see which of the three an
    // animator holds.
    g.door_enter_anim = std::make_shared<engine::AnimationController>("door enter");
    g.door_exit_anim  = std::make_shared<engine::AnimationController>("door exit");
    g.horn            = audio("horn");
    g.car_demage      = audio("car_demage");
    g.audioSource     = audio("click source");
    g.Gameplay_music  = audio("Gameplay_music");
    g.take_you_weapon_and_kill_enemy = audio("take_you_weapon");

    // Panels, buttons and the per-mission content start hidden, as in the scene.
    for (auto* o : {&g.load_ad, &g.failpanel, &g.pausepanel, &g.loadingpanel, &g.damage_repair, &g.Door_btn_Exit,
                    &g.mission_passed, &g.Door_btn_Enter, &g.cutsceneobject, &g.mission_1_enemy, &g.mission_2_enemy,
                    &g.mission_3_enemy, &g.mission_4_enemy, &g.mission_5_enemy, &g.helecopter_exit,
                    &g.helecopter_enter, &g.mission_des_panel, &g.instructions_cartrigger, &g.bike_btn, &g.rcc_canvas})
        (*o)->set_active(false);
    // Every reference in these lists is dereferenced without a check, so anything added here must
    // be filled further up.
    for (auto* list : {&g.level, &g.playeridle, &g.Playergetin, &g.Playergetexit, &g.missions_panel, &g.carenterCamera})
        for (auto& o : *list) o->set_active(false);
    for (auto& c : g.cutscene) c->object().set_active(false);

    zone_parent = object("zones");
    // The ad facade and a manager that is never started: three banner slots whose wanted state
    // the manager keeps, and no interstitial unit.
    SceneObject& manager = make("ad manager");
    engine().keep_across_loads(manager);  // lives for the run, as in the boot scene
    // The pointer is kept so that build_city() can connect the manager after the scope has closed.
    ad_manager = &manager.add<AdmobManager>();
    // The vectors set up here by hand hold one entry per banner slot and must keep equal lengths.
    // All banners count as loaded and none as showing, so a slot that reads true later was asked
    // for during the test.
    ad_manager->_BannerAdUnit.resize(3);
    ad_manager->_BannerAdId = {"banner0", "banner1", "banner2"};
    ad_manager->_bannerViews.resize(3);
    ad_manager->_bannerLoaded.assign(3, true);
    ad_manager->_bannerShowing.assign(3, false);
    ad_manager->_bannerShowingForAllADs.assign(3, false);
    make("ads").add<AdsController>().DebugMode = true;
}

}  // namespace city_tests

namespace city_tests {

// A slot outside 0 to 2 throws instead of reading past the end. A negative one does too, since the
// cast turns it into a very large index.
bool CityTest::banner_shown(int slot) const { return ad_manager->_bannerShowing.at(static_cast<std::size_t>(slot)); }

// Counts the captured lines whose whole text equals the message, each match adding one. The count
// covers everything captured so far and asking does not reset it, so a test expects the running
// total: 0 before an ad, 1 after it and still 1 later.
int CityTest::interstitials() {
    int n = 0;
    for (const auto& line : log().captured()) n += line.text == "_InterstitialAdUnit is Null";
    return n;
}

}  // namespace city_tests
