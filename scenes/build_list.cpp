/*
 * Pairs each slot of the shared scene table with the function that builds that scene, so indices
 * and names have one source and only the pairing is kept here.
 */
#include "scenes/build_list.h"

#include <string>

#include "engine/core/scene_object.h"
#include "game/shell/scene_table.h"
#include "scenes/boot_scene.h"
#include "scenes/gameplay_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/splash_scene.h"

namespace scenes {

namespace {

namespace table = game::scene_table;

engine::SceneEntry entry(const table::SceneSlot& slot, engine::SceneBuilder build) {
    // The name is copied into a string of the entry's own, and the builder, taken by value, is
    // moved on.
    return engine::SceneEntry{slot.index, std::string(slot.name), std::move(build)};
}

}  // namespace

std::vector<engine::SceneEntry> build_list() {
    return {
        entry(table::kBoot, build_boot_scene),
        entry(table::kSplash, build_splash_scene),
        entry(table::kLoading, build_loading_scene),
        entry(table::kMainMenu, build_main_menu_scene),
        entry(table::kGameplay, build_gameplay_scene),
    };
}

}  // namespace scenes
