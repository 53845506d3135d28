// The vehicle roster: preparing the player's vehicles at scene start, traffic and pedestrians by
// device memory, the garage's wheel and spoiler choices, putting every vehicle away, the seven
// vehicle choices and the 2 s settle.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/media/animator.h"
#include "engine/store/preferences.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/gameplay/scene_switches.h"
#include "game/frontend/set_spoiler.h"
#include "game/frontend/set_wheels.h"
#include "game/common/pref_keys.h"
#include "kits/minimap/minimap_renderer.h"

using namespace city;
namespace keys = game::keys;

namespace {

constexpr int kRosterCars       = 4;


}  // namespace

void gameplay::car_start() {
    Controls();
    show(traffic);
    for (int i = 0; i < kRosterCars; ++i) show(entry(cars, i));
    show(Population);
    show(entry(cars, carno));
    show(object_of(minimap_render));
    set_kinematic(bike, true);
    set_kinematic(cycle, true);
    for (int i = 0; i < kRosterCars; ++i) set_kinematic(entry(cars, i), true);
    for (int i = 0; i < kRosterCars; ++i) set_engine_running(entry(cars, i), false);
}

void gameplay::device_ram() {
    const bool low_memory = engine().device().memory_mb() < kLowMemoryBelowMb;
    if (traffic) traffic->set_active(!low_memory);
    if (Population) Population->set_active(!low_memory);
}

void gameplay::grage_PlayerPrefs() {
    // The garage components dress the car they point at, the first one shown; every other car of
    // the roster wears its own stored choice as well, so that the car driven shows what the
    // garage gave it.
    if (Set_Wheels::Instance) {
        const int tyre = engine::prefs().get_int(keys::car_tyre_key(Set_Wheels::Instance->currentCarIndex));
        Set_Wheels::Instance->SetTyresForCurrentCar(tyre);
        for (int car = 0; car < kRosterCars; ++car) Set_Wheels::Instance->ApplySavedTyres(car);
    } else {
        engine::log_warning("No wheel garage component in the city scene; stored wheel choices are not applied");
    }
    if (Set_Spoiler::Instance) {
        const int spoiler = engine::prefs().get_int(keys::car_spoiler_key(Set_Spoiler::Instance->currentCarIndex));
        Set_Spoiler::Instance->SetSpoilerForCurrentCar(spoiler);
        for (int car = 0; car < kRosterCars; ++car) Set_Spoiler::Instance->ApplySavedSpoiler(car);
    } else {
        engine::log_warning("No spoiler garage component in the city scene; stored spoiler choices are not applied");
    }
}

void gameplay::DisableAll() {
    for (const Object& car : cars) {
        hide(car);
        hide(helecopter_enter);
        hide(bike_btn);
        hide(Door_btn_Enter);
        if (auto* door = animator_of(entry(Car_Door, carno))) door->set_controller(nullptr);
    }
    hide(bike);
    hide(cycle);
    hide(helicopter_dummy);
}

// Steps of every choice: put everything away, settle where asked, place the vehicle and show it.
void gameplay::choose_vehicle(const Object& vehicle, bool settle) {
    DisableAll();
    if (settle) start_routine(dealy_kinematic(), "dealy_kinematic");
    if (!vehicle) return;
    move_to(vehicle, carSpawnPoint1);
    show(vehicle);
}

void gameplay::choose_car(int index) {
    carno = index;
    choose_vehicle(entry(cars, index), true);
}

void gameplay::car_1() { choose_car(0); }
void gameplay::car_2() { choose_car(1); }
void gameplay::car_3() { choose_car(2); }
void gameplay::car_4() { choose_car(3); }
void gameplay::bikee() { choose_vehicle(bike, true); }
void gameplay::cyclee() { choose_vehicle(cycle, true); }
void gameplay::helicopter() { choose_vehicle(helicopter_dummy, false); }

void gameplay::isKinematic_dealy() { start_routine(dealy_kinematic(), "dealy_kinematic"); }

engine::Routine gameplay::dealy_kinematic() {
    const auto park_all = [this](bool kinematic) {
        for (int i = 0; i < kRosterCars; ++i) set_kinematic(entry(cars, i), kinematic);
        set_kinematic(cycle, kinematic);
        set_kinematic(bike, kinematic);
    };
    park_all(false);
    co_await engine::seconds(2);
    park_all(true);
}
