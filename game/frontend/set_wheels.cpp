/*
 * Dresses a car by hiding its stock wheels and the wheels of all its sets, then showing entry k of
 * each of the four position lists for set k. SetTyresForCurrentCar does this for the current car
 * and stores the choice; ApplySavedTyres does it for a car index from the caller and only reads
 * the store. Both share hide_all_wheels and show_wheel_set, which must run in that order, or the
 * new set would be hidden again. Entry i of cars must belong to model i of activeplayer.
 */
#include "game/frontend/set_wheels.h"

#include "engine/core/app_statics.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/preferences.h"
#include "game/frontend/shown_model.h"
#include "game/common/pref_keys.h"

engine::Ref<Set_Wheels> Set_Wheels::Instance;

namespace {

// A static can outlive one app run within the process, so Instance is emptied to keep a component
// of an earlier run from being reached.
engine::AppStatic reset_set_wheels_instance{[] { Set_Wheels::Instance = {}; }};

// Entry `index` of a list, or an empty Ref when the index is outside it.
engine::Ref<engine::SceneObject> entry(const std::vector<engine::Ref<engine::SceneObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[index];
}

}  // namespace

void Set_Wheels::on_create() { Instance = this; }

void Set_Wheels::on_start() {
    // The key below is built from this index, so the shown model must be found first. The setter
    // also writes the value back, which stores 0 for a car that had no choice yet.
    UpdateCurrentCarIndex();
    SetTyresForCurrentCar(engine::prefs().get_int(game::keys::car_tyre_key(currentCarIndex), 0));
}

void Set_Wheels::on_update() { UpdateCurrentCarIndex(); }

void Set_Wheels::SetTyresForCurrentCar(int tyreIndex) {
    // A car index without wheel data cannot be dressed: it is reported, and the choice is still
    // stored as for any other index.
    if (currentCarIndex >= 0 && currentCarIndex < static_cast<int>(cars.size())) {
        const CarTyreData& car = cars[currentCarIndex];
        hide_all_wheels(car);
        if (tyreIndex < 0) {
            engine::log_warning("Invalid tyre index: " + std::to_string(tyreIndex));
        } else {
            show_wheel_set(car, tyreIndex);
        }
    } else {
        engine::log_error("Set_Wheels: no wheel data for car " + std::to_string(currentCarIndex));
    }
    engine::prefs().set_int(game::keys::car_tyre_key(currentCarIndex), tyreIndex);
    engine::prefs().flush();
}

// The choice is temporary while a model is on show, as the next update sets the index from that
// model again.
void Set_Wheels::SetCurrentCarIndex(int index) { currentCarIndex = index; }

void Set_Wheels::ApplySavedTyres(int index) {
    if (index < 0 || index >= static_cast<int>(cars.size())) return;
    const CarTyreData& car    = cars[index];
    const int          stored = engine::prefs().get_int(game::keys::car_tyre_key(index), 0);
    // The first position list stands for the whole car: its length decides whether there are sets
    // and which stored numbers are accepted.
    if (car.tyre_1_prefab.empty()) return;
    if (stored < 0 || stored >= static_cast<int>(car.tyre_1_prefab.size())) {
        engine::log_warning("Set_Wheels: car " + std::to_string(index) + " has no wheel set " + std::to_string(stored) +
                            "; it keeps the wheels it shows");
        return;
    }
    // Nothing is hidden until the stored set has passed the checks, so a rejected number cannot
    // leave the car without wheels.
    hide_all_wheels(car);
    show_wheel_set(car, stored);
}

void Set_Wheels::UpdateCurrentCarIndex() {
    if (const auto shown = frontend::shown_model_index(activeplayer)) currentCarIndex = *shown;
}

void Set_Wheels::hide_all_wheels(const CarTyreData& car) const {
    // Stock wheels lose only their renderer and stay active as objects, whereas the wheels of the
    // sets are switched as whole objects. Nothing in this class turns the stock renderers on
    // again.
    for (const auto& stock : car.tyre_Old) {
        if (!stock) continue;
        if (auto* renderer = stock->get<engine::MeshRenderer>()) renderer->set_enabled(false);
    }
    // The loop goes over pointers to the four lists, which avoids copying them.
    for (const auto* position : {&car.tyre_1_prefab, &car.tyre_2_prefab, &car.tyre_3_prefab, &car.tyre_4_prefab}) {
        for (const auto& wheel : *position) frontend::set_shown(wheel, false);
    }
}

void Set_Wheels::show_wheel_set(const CarTyreData& car, int tyreIndex) const {
    for (const auto* position : {&car.tyre_1_prefab, &car.tyre_2_prefab, &car.tyre_3_prefab, &car.tyre_4_prefab}) {
        // A position list may be shorter than the others: for set 2 in a list of two entries,
        // entry() gives an empty Ref, set_shown ignores it, and that position shows no wheel.
        frontend::set_shown(entry(*position, tyreIndex), true);
    }
}
