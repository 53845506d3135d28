#pragma once
// The shared start of the benchmarks that run the game's own scenes in a hidden window: the
// engine's modules, the window, the ad screen over it, the game's operations and build list.
#include <memory>

#include "bench/bench_window.h"
#include "engine/setup.h"
#include "kits/ads_sdk/screen/ad_screen.h"
#include "scenes/boot_scene.h"
#include "scenes/build_list.h"
#include "scenes/game_operations.h"

namespace bench {

// Null when no window could be made (no display, no offscreen GL).
inline engine::Window* open_game_window(engine::Engine& engine) {
    engine::install_modules(engine);
    engine::Window* window = open_hidden_window(engine);
    if (!window) return nullptr;
    window->add_overlay<kits::ads_sdk::AdScreen>(engine, false);  // the SDK closes its own ads
    scenes::register_game_operations(engine.operations());
    engine.set_build_list(scenes::build_list());
    engine.set_service(std::make_shared<scenes::BootSettings>(scenes::BootSettings{true, false}));
    return window;
}

}  // namespace bench
