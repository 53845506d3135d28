// streetline: windowed play, the headless autoplay and the scenario console.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/console.h"
#include "app/console_input.h"
#include "app/console_scene.h"
#include "app/console_sdk.h"
#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/window/window.h"
#include "engine/setup.h"
#include "engine/store/data_dir.h"
#include "kits/ads_sdk/screen/ad_screen.h"
#include "scenes/boot_scene.h"
#include "scenes/build_list.h"
#include "scenes/game_operations.h"

namespace {

constexpr int kUsageError  = 2;
constexpr int kScriptError = 1;
constexpr int kKilledCode  = 137;  // what a shell reports for a process killed outright

engine::EngineConfig engine_config(const app::Options& options, bool headless) {
    engine::EngineConfig config;
    config.headless      = headless;
    config.frame_time    = 1.0 / options.fps;
    config.data_dir      = options.data_dir.empty() ? engine::default_data_dir() : options.data_dir;
    config.seed          = options.seed;
    config.device_ram_mb = options.device_ram_mb;
    config.echo_log      = true;  // stderr: stdout belongs to the console's JSON lines
    return config;
}

// Windowed play needs a display; without one the game runs headless.
// Returns the reason for running headless when it was not asked for (empty otherwise).
std::string headless_fallback(const app::Options& options) {
    if (options.headless) return {};
    if (!app::display_available()) return "No display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless";
    return {};
}

void report_launch(const app::Options& options, const std::string& fallback, bool windowed) {
    if (!fallback.empty()) engine::log_info(fallback);
    if (options.screenshot && !windowed) engine::log_warning("--screenshot needs the window; ignored in a headless run");
}

// Opens the window on a windowed engine with the ad SDK's screens over it; a scripted or
// autoplayed run lets the ad SDK close its own ads, as nobody is there to close them.
bool start_window(engine::Engine& engine, const app::Options& options) {
    engine::Window* window = engine::install_window(engine);
    if (!window) return false;
    window->add_overlay<kits::ads_sdk::AdScreen>(engine, !options.script && !options.autoplay);
    return true;
}

// Runs the script's lines; ran_out tells whether it ran out of lines with the game still going.
int run_script(engine::Engine& engine, const std::string& script, bool& ran_out) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (script != "-") {
        file.open(script);
        if (!file) {
            engine::log_error("Cannot read the script '" + script + "'");
            return kScriptError;
        }
        in = &file;
    }
    app::Console console(
        engine, std::cout, [&engine] { engine.load_scene(0); },
        [] {
            std::cout.flush();
            std::cerr.flush();
            std::_Exit(kKilledCode);
        });
    app::add_sdk_commands(console);
    app::add_scene_commands(console);
    app::add_input_commands(console);
    app::LineResult end = console.run_script(*in);
    (void)end;  // kill never returns; quit (or a quitting game) leaves the engine quitting
    ran_out = !engine.quit_requested();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::parse_options(args);
    if (!parsed.ok()) {
        std::cerr << "streetline: " << parsed.error << "\n";
        return kUsageError;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::cout << app::usage_text();
        return 0;
    }

    std::string          fallback = headless_fallback(options);
    bool                 windowed = !options.headless && fallback.empty();
    engine::EngineConfig config   = engine_config(options, !windowed);
    if (!engine::make_private_folder(config.data_dir)) {
        std::cerr << "streetline: cannot use the data folder " << config.data_dir << "\n";
        return kScriptError;
    }
    auto engine_run = std::make_unique<engine::Engine>(config);
    engine::install_modules(*engine_run);
    if (windowed && !start_window(*engine_run, options)) {
        // The reason is in the log; the run starts again headless.
        windowed   = false;
        fallback   = "The window could not open; running headless";
        engine_run.reset();
        engine_run = std::make_unique<engine::Engine>(engine_config(options, true));
        engine::install_modules(*engine_run);
    }
    engine::Engine& engine = *engine_run;
    scenes::register_game_operations(engine.operations());
    engine.set_build_list(scenes::build_list());
    engine.set_service(std::make_shared<scenes::BootSettings>(scenes::BootSettings{options.ads_test_mode, options.ads_debug}));
    // The launch flags stay readable for the layers that the app wires up (ads, window).
    engine.set_service(std::make_shared<app::Options>(options));
    report_launch(options, fallback, windowed);

    int code = 0;
    if (options.script) {
        bool ran_out = false;
        code = run_script(engine, *options.script, ran_out);
#ifdef __EMSCRIPTEN__
        // In the browser a script that runs out of lines hands the page on to play from where it
        // left off (a link to a prepared place, the city's frame-rate benchmark).
        if (windowed && ran_out) code = engine::window(engine)->run();
#endif
        (void)ran_out;
    } else if (windowed && !options.autoplay) {
        engine.load_scene(0);
        code = engine::window(engine)->run();
    } else code = app::run_autoplay(engine);
    if (windowed && options.screenshot) engine::window(engine)->save_screenshot(*options.screenshot);
    engine.quit();  // a normal quit flushes the store; no-op when the game already quit
    return code;
}
