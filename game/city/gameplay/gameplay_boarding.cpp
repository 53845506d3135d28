// Boarding and leaving: the 1.5 s getting-in and getting-out sequences of the four cars, the
// helicopter both ways, repair, health refill, hiding the boarding buttons, and the first-time
// guidance (welcome cut-scene, boarding voice lines).
#include <cmath>

#include "engine/core/engine.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/timeline_player.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/store/preferences.h"
#include "engine/ui/slider.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/gameplay/scene_switches.h"
#include "game/common/pref_keys.h"
#include "game/shell/facade_requests.h"
#include "kits/character/health.h"
#include "kits/helicopter/flight_controller.h"
#include "kits/minimap/minimap_camera.h"
#include "kits/minimap/minimap_renderer.h"
#include "kits/minimap/minimap_route.h"
#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/vehicle_camera.h"

using namespace city;
using shell::hide_banner;
using shell::show_banner;
using shell::show_interstitial;
namespace keys = game::keys;

namespace {

constexpr double kBoardingWindow = 1.5;   // seconds of the getting-in and getting-out sequences
constexpr float  kDrivenDrag     = 0.09f;
constexpr float  kStoppingDrag   = 50;
constexpr float  kHealthRefill   = 3000;
constexpr int    kWelcomeScene   = 8;


// Points the minimap's route start and shown camera at `body`.
void follow_on_minimap(const Object& routes, const engine::Ref<kits::minimap::MinimapRenderer>& renderer,
                       const Object& body) {
    if (routes)
        if (auto* route = routes->get<kits::minimap::MinimapRoute>()) route->set_start(body);
    if (renderer && body) renderer->show(body->get<kits::minimap::MinimapCamera>());
}

void set_flight(const Object& flying_body, bool on) {
    if (!flying_body) return;
    if (auto* flight = flying_body->get<kits::helicopter::FlightController>()) flight->set_on(on);
}

constexpr float kGroundSearch = 1000;  // how far below the end of a flight the ground is looked for
constexpr float kAboveStart   = 1;     // the search starts this far above, for a body sunk a little in

bool within(const engine::SceneObject& hit, std::initializer_list<const Object*> owners) {
    for (const Object* owner : owners)
        if (*owner && (&hit == owner->get() || hit.is_descendant_of(**owner))) return true;
    return false;
}

// The parked helicopter stands upright, on its heading, on whatever lies under the end of the
// flight (ground or roof): one left in the air does not hang there. With nothing below it stays
// where the flight ended. The player's bodies and helicopters in the way are passed over.
void set_down(engine::PhysicsWorld& world, const Object& parked, std::initializer_list<const Object*> passed_over) {
    if (!parked) return;
    engine::Transform& at      = parked->transform;
    const engine::Vec3 forward = at.forward();
    at.set_rotation(engine::euler(0, glm::degrees(std::atan2(forward.x, forward.z)), 0));
    world.sync_placements();
    const engine::Vec3 from = at.position() + engine::kUp * kAboveStart;
    for (const auto& hit : world.raycast_all(from, -engine::kUp, kGroundSearch, engine::LayerMask::default_raycast(),
                                             engine::QueryTriggers::ignore)) {
        if (!hit.collider || within(hit.collider->object(), passed_over)) continue;
        at.set_position(hit.point);
        return;
    }
}

}  // namespace

// --- getting into a car

void gameplay::car_enter() {
    voice_start_fn();
    hide(Gangster);
    hide(Door_btn_Enter);
    hide(child(entry(cars, carno), 0));
    if (door_enter_anim)
        if (auto* door = animator_of(entry(Car_Door, carno))) door->set_controller(door_enter_anim);
    move_to(entry(Playergetin, carno), entry(Playerpositiongetin, carno));
    show(entry(carenterCamera, carno));
    show(entry(Playergetin, carno));
    hide(jutps);
    start_routine(carEnterDelay(), "carEnterDelay");
}

engine::Routine gameplay::carEnterDelay() {
    co_await engine::seconds(kBoardingWindow);
    hide(entry(carenterCamera, carno));
    hide(entry(Playergetin, carno));
    show(entry(playeridle, carno));
    show(object_of(rcc_camera));
    show(rcc_canvas);
    set_engine_running(entry(cars, carno), true);
    set_kinematic(entry(cars, carno), false);
    set_drag(entry(cars, carno), kDrivenDrag);
    restart(entry(cars, carno));
    show(Door_btn_Exit);
    if (auto* door = animator_of(entry(Car_Door, carno))) door->set_enabled(false);
    attach_marker(traffic_cube, entry(cars, carno));
    follow_on_minimap(minimap_routes, minimap_render, entry(cars, carno));
}

// --- getting out of a car

void gameplay::car_exit() {
    detach_marker(traffic_cube, true);
    hide(Door_btn_Exit);
    set_engine_running(entry(cars, carno), false);
    set_drag(entry(cars, carno), kStoppingDrag);
    if (auto* door = animator_of(entry(Car_Door, carno))) {
        door->set_enabled(true);
        if (door_exit_anim) door->set_controller(door_exit_anim);
    }
    hide(object_of(rcc_camera));
    hide(rcc_canvas);
    move_to(entry(Playergetexit, carno), entry(Playerpositionexit, carno));
    hide(entry(playeridle, carno));
    show(entry(Playergetexit, carno));
    show(entry(carenterCamera, carno));
    start_routine(carExitDelay(), "carExitDelay");
}

engine::Routine gameplay::carExitDelay() {
    co_await engine::seconds(kBoardingWindow);
    set_kinematic(entry(cars, carno), true);
    hide(entry(Playergetexit, carno));
    hide(entry(carenterCamera, carno));
    move_to(Gangster, entry(playerpos, carno));
    show(Gangster);
    show(jutps);
}

// --- the helicopter

void gameplay::helecpter_enter() {
    hide(Gangster);
    hide(jutps);
    hide(helecopter);
    hide(helicopter_dummy);
    show(helecopter);
    hide(helecopter_enter);
    show(helecopter_exit);
    const Object flying_body = child(helecopter, 1);
    set_flight(flying_body, true);
    move_to(flying_body, helicopter_dummy);
    attach_marker(traffic_cube, helicopter_model);
    follow_on_minimap(minimap_routes, minimap_render, helicopter_model);
}

void gameplay::helecpter_exit() {
    hide(helecopter_exit);
    show(jutps);
    show(Gangster);
    hide(helecopter);
    show(helicopter_dummy);
    const Object flying_body = child(helecopter, 1);
    set_flight(flying_body, false);
    if (heli_slider) heli_slider->set_value(0);
    move_to(helicopter_dummy, flying_body);
    set_down(engine::physics(engine()), helicopter_dummy, {&helicopter_dummy, &helecopter, &Gangster});
    move_to(Gangster, hp_exit_pos);
    detach_marker(traffic_cube, false);
}

// --- buttons and helpers

void gameplay::door_btns() {
    hide(helecopter_enter);
    hide(helecopter_exit);
    hide(Door_btn_Enter);
    hide(Door_btn_Exit);
}

void gameplay::repairplayer() {
    hide(damage_repair);
    if (auto* car = car_controller_of(entry(cars, carno))) car->repair();
}

void gameplay::ju_health() {
    show_interstitial();
    if (Gangster)
        if (auto* health = Gangster->get<kits::character::Health>()) health->health += kHealthRefill;
}

// --- first-time guidance

void gameplay::welcome_note() { start_routine(welcome_delay(), "welcome_delay"); }

engine::Routine gameplay::welcome_delay() {
    const Object scene = object_of(entry(cutscene, kWelcomeScene));
    show(cutsceneobject);
    show(scene);
    co_await engine::seconds(9.5);
    hide(cutsceneobject);
    hide(scene);
    // The welcome done, the next boarding plays the boarding guidance.
    if (engine::prefs().get_int(keys::kGamePlayFirstTime) == keys::first_time::kWelcome)
        engine::prefs().set_int(keys::kGamePlayFirstTime, keys::first_time::kBoarding);
}

void gameplay::voice_start_fn() {
    if (engine::prefs().get_int(keys::kGamePlayFirstTime) == keys::first_time::kBoarding)
        start_routine(car_enter_voice_delay(), "car_enter_voice_delay");
}

engine::Routine gameplay::car_enter_voice_delay() {
    play_audio(entry(car_instruction, 0));
    co_await engine::seconds(5);
    play_audio(entry(car_instruction, 1));
    co_await engine::seconds(3);
    engine::prefs().set_int(keys::kGamePlayFirstTime, keys::first_time::kDamage);
}
