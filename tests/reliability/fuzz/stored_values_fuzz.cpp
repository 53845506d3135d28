// libFuzzer target: an arbitrary set of stored values (keys the game reads, any SQLite type, any
// bytes) in a fresh store file, then the loading screen, the main menu and the city for a few
// frames each. Any crash, sanitizer report or exception thrown out of a frame is a finding.
//
// Built only with -DSTREETLINE_FUZZ=ON and clang (see docs/reliability.md):
//     build-fuzz/tests/fuzz_stored_values -max_total_time=60 CORPUS_DIR
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/setup.h"
#include "scenes/boot_scene.h"
#include "scenes/build_list.h"
#include "scenes/game_operations.h"
#include "tests/reliability/fuzz/stored_value_records.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = fs::temp_directory_path() / ("streetline-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fuzzing::write_store(folder / "prefs.sqlite", data, size);
    engine::EngineConfig config;
    config.headless = true;
    config.data_dir = folder;
    config.echo_log = false;
    engine::Engine game(config);
    engine::install_modules(game);
    scenes::register_game_operations(game.operations());
    game.set_build_list(scenes::build_list());
    game.set_service(std::make_shared<scenes::BootSettings>(scenes::BootSettings{true, false}));
    game.load_scene(0);
    game.run_frame();
    for (const char* scene : {"Loading", "MainMenu", "gameplay"}) {
        game.load_scene(scene);
        for (int i = 0; i < 20; ++i) game.run_frame();
    }
    if (game.log().contains("Exception in")) __builtin_trap();  // something threw with these values
    return 0;
}
