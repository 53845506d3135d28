// libFuzzer target, the light one: one game engine for the whole run, started once through its
// boot scene; for each input its store is replaced by a fresh file holding the input's stored
// values (read back through the store's own loader), and the city is built and plays 5 frames.
// About a hundred times faster than fuzz_stored_values, which starts a whole game per input
// (loading screen and menu included). A state that one input leaves in the game can reach the
// next, so a finding is replayed alone (the binary with the crash file) before it is believed.
//
// Built only with -DSTREETLINE_FUZZ=ON and clang (see docs/reliability.md):
//     build-fuzz/tests/fuzz_city_values -max_total_time=60 CORPUS_DIR
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/setup.h"
#include "engine/store/preferences.h"
#include "scenes/boot_scene.h"
#include "scenes/build_list.h"
#include "scenes/game_operations.h"
#include "tests/reliability/fuzz/stored_value_records.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCityFrames = 5;

const fs::path& data_folder() {
    static const fs::path folder = fs::temp_directory_path() / ("streetline-fuzz-city-" + std::to_string(::getpid()));
    return folder;
}

engine::Engine& started_game() {
    static std::unique_ptr<engine::Engine> game = [] {
        fs::remove_all(data_folder());
        fs::create_directories(data_folder());
        engine::EngineConfig config;
        config.headless = true;
        config.data_dir = data_folder();
        config.echo_log = false;
        auto started    = std::make_unique<engine::Engine>(config);
        engine::install_modules(*started);
        scenes::register_game_operations(started->operations());
        started->set_build_list(scenes::build_list());
        started->set_service(std::make_shared<scenes::BootSettings>(scenes::BootSettings{true, false}));
        started->load_scene(0);
        started->run_frame();
        return started;
    }();
    return *game;
}

// Closes the store, writes the input's values into a fresh file and opens it again.
void replace_store(engine::Engine& game, const std::uint8_t* data, std::size_t size) {
    game.set_service(std::shared_ptr<engine::Preferences>());
    for (const auto& entry : fs::directory_iterator(data_folder()))
        if (entry.path().filename().string().starts_with("prefs.sqlite")) fs::remove(entry.path());
    fuzzing::write_store(data_folder() / "prefs.sqlite", data, size);
    game.set_service(std::make_shared<engine::Preferences>(data_folder()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& game = started_game();
    replace_store(game, data, size);
    game.log().clear_capture();
    game.load_scene("gameplay");
    for (int i = 0; i < kCityFrames; ++i) game.run_frame();
    if (game.log().contains("Exception in")) __builtin_trap();  // something threw with these values
    return 0;
}
