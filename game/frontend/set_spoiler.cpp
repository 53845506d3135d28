/*
 * Switches spoiler objects so that one of a car's alternatives is visible. There are two ways in:
 * SetSpoilerForCurrentCar works on the car on show and stores the choice, while ApplySavedSpoiler
 * takes a car index from the caller and only reads the store. Entry i of cars must belong to model
 * i of activeplayer, because the index of the active model selects the spoilers and the key.
 */
#include "game/frontend/set_spoiler.h"

#include "engine/core/app_statics.h"
#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "game/frontend/shown_model.h"
#include "game/common/pref_keys.h"

engine::Ref<Set_Spoiler> Set_Spoiler::Instance;

namespace {
engine::AppStatic reset_set_spoiler_instance{[] { Set_Spoiler::Instance = {}; }};
}  // namespace

// With several of these components, the one created last is the one reached through Instance.
void Set_Spoiler::on_create() { Instance = this; }

void Set_Spoiler::on_start() {
    // The index must be up to date before the key is built from it; otherwise the start would read
    // car 0's spoiler while another car is on show. Since the setter also stores, a valid start
    // with nothing stored writes 0.
    UpdateCurrentCarIndex();
    SetSpoilerForCurrentCar(engine::prefs().get_int(game::keys::car_spoiler_key(currentCarIndex), 0));
}

void Set_Spoiler::on_update() { UpdateCurrentCarIndex(); }

void Set_Spoiler::SetSpoilerForCurrentCar(int spoilerIndex) {
    // Looked up again because the model may have changed since the last update; the choice then
    // goes to the car that is visible now.
    UpdateCurrentCarIndex();
    // The car check has to come first, since IsValidSpoilerIndex uses the car index on the list
    // without checking it.
    if (!IsValidCarIndex(currentCarIndex)) return;
    if (!IsValidSpoilerIndex(currentCarIndex, spoilerIndex)) return;
    const auto& spoilers = cars[currentCarIndex].spoilers;
    // Hiding all before showing one leaves a single choice out: with three spoilers and index 1,
    // entries 0 and 2 end up hidden.
    for (const auto& spoiler : spoilers) frontend::set_shown(spoiler, false);
    frontend::set_shown(spoilers[spoilerIndex], true);
    engine::prefs().set_int(game::keys::car_spoiler_key(currentCarIndex), spoilerIndex);
    engine::prefs().flush();
}

void Set_Spoiler::ApplySavedSpoiler(int index) {
    if (index < 0 || index >= static_cast<int>(cars.size())) return;
    const auto& spoilers = cars[index].spoilers;
    const int   stored   = engine::prefs().get_int(game::keys::car_spoiler_key(index), 0);
    if (spoilers.empty()) return;
    if (stored < 0 || stored >= static_cast<int>(spoilers.size())) {
        engine::log_warning("Set_Spoiler: car " + std::to_string(index) + " has no spoiler " + std::to_string(stored) +
                            "; it keeps the spoiler it shows");
        return;
    }
    // Reached only with a usable stored index, so a rejected one never strips the car of its
    // spoiler.
    for (const auto& spoiler : spoilers) frontend::set_shown(spoiler, false);
    frontend::set_shown(spoilers[stored], true);
}

bool Set_Spoiler::IsValidCarIndex(int index) const {
    if (index >= 0 && index < static_cast<int>(cars.size())) return true;
    engine::log_error("Invalid car index.");
    return false;
}

bool Set_Spoiler::IsValidSpoilerIndex(int carIndex, int spoilerIndex) const {
    if (spoilerIndex >= 0 && spoilerIndex < static_cast<int>(cars[carIndex].spoilers.size())) return true;
    engine::log_error("Invalid spoiler index.");
    return false;
}

void Set_Spoiler::UpdateCurrentCarIndex() {
    if (const auto shown = frontend::shown_model_index(activeplayer)) currentCarIndex = *shown;
}
