// streetline: windowed play, the headless autoplay and the scenario console.
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/console.h"
#include "app/console_input.h"
#include "app/console_scene.h"
#include "app/console_sdk.h"
#include "app/options.h"
#include "app/window_hands.h"
#include "engine/core/engine.h"
#include "engine/core/file_access.h"
#include "engine/core/log.h"
#include "engine/platform/window/url_opener.h"
#include "engine/platform/window/window.h"
#include "engine/ui/ui_system.h"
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
constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;

engine::EngineConfig engine_config(const app::Options& options, bool headless) {
    engine::EngineConfig config;
    config.headless      = headless;
    config.frame_time    = 1.0 / options.fps;
    config.data_dir      = options.data_dir.empty() ? engine::default_data_dir() : options.data_dir;
    config.seed          = options.seed;
    config.device_ram_mb = options.device_ram_mb;
    config.echo_log      = true;  // stderr: stdout belongs to the console's JSON lines
    // A headless run repeats exactly: the SDK workers deliver at fixed frames and the calendar
    // runs on the virtual clock.
#ifdef __EMSCRIPTEN__
    config.workers_on_main_thread = true;  // the browser build has no threads
#else
    config.workers_on_main_thread = headless;
#endif
    config.virtual_wall_clock     = headless;
    config.wall_clock_start       = options.clock_start;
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
    if (options.shots && !windowed) engine::log_warning("--shots needs the window; ignored in a headless run");
}

// A milestone's text as a file name: lower-case letters and digits, runs of anything else as '-'.
std::string file_name_of(const std::string& text) {
    std::string name;
    for (unsigned char c : text) {
        if (std::isalnum(c)) name += char(std::tolower(c));
        else if (!name.empty() && name.back() != '-') name += '-';
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    return name.empty() ? "milestone" : name;
}

// Opens the window on a windowed engine with the ad SDK's screens over it; a scripted or
// autoplayed run lets the ad SDK close its own ads, as nobody is there to close them.
bool start_window(engine::Engine& engine, const app::Options& options) {
    engine::WindowOptions window_options;
    window_options.width  = options.window_width;
    window_options.height = options.window_height;
    engine::Window* window = engine::install_window(engine, window_options);
    if (!window) return false;
    const bool player_plays = !options.script && !options.autoplay;
    window->add_overlay<kits::ads_sdk::AdScreen>(engine, player_plays);
    // Outside links open in the browser only for a player; scripted runs just record them.
    if (player_plays) engine::install_url_opener(engine);
    return true;
}

// The gallery: a picture at every milestone the autoplay reaches, numbered in order and named
// after the milestone ("07-menu-reached.png"). The picture is taken after the next frame, the
// first one drawn with the milestone's screen (a scene that opened at the end of a frame runs
// its start step before it is first drawn).
std::function<void(app::AutoplayDriver&)> gallery(engine::Engine& engine, const std::filesystem::path& folder) {
    return [&engine, folder](app::AutoplayDriver& driver) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) engine::log_error("Cannot make the gallery folder '" + folder.string() + "': " + error.message());
        auto count   = std::make_shared<int>(0);
        auto pending = std::make_shared<std::vector<std::string>>();
        driver.add_milestone_observer([count, pending](const app::AutoplayDriver::Milestone& m) {
            char number[16];
            std::snprintf(number, sizeof number, "%02d-", ++*count);
            pending->push_back(number + file_name_of(m.text) + ".png");
        });
        driver.add_observer([&engine, folder, pending] {
            engine::Window* w = engine::window(engine);
            for (const std::string& name : *pending)
                if (w && !w->save_screenshot(folder / name)) engine::log_error("Cannot save the gallery picture " + name);
            pending->clear();
        });
    };
}

// Runs the script's lines; ran_out tells whether it ran out of lines with the game still going.
int run_script(engine::Engine& engine, const std::string& script, bool& ran_out) {
    std::istringstream file;
    std::istream*      in = &std::cin;
    if (script != "-") {
        // A path the player named may be a link, but only to a regular file of a sensible size.
        std::string error;
        auto text = engine::read_regular_file(script, kMaxScriptBytes, error, engine::LinkRule::follow);
        if (!text) {
            engine::log_error("Cannot read the script '" + script + "': " + error);
            return kScriptError;
        }
        file.str(std::move(*text));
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

// The windowed autoplay plays through window events: its hands post them to the window. The
// page's autoplay presses through the input service as the headless one does, so that it plays
// the desktop's path in the browser (the browser's own touches are tried by the page's test).
void give_window_hands(app::AutoplayDriver& driver, engine::Engine& engine) {
#ifdef __EMSCRIPTEN__
    (void)driver;
    (void)engine;
#else
    if (engine::Window* window = engine::window(engine)) driver.use_hands(std::make_unique<app::WindowHands>(*window));
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with EFBIG (a failed flush, a lost log line) instead of
    // the signal ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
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
    } else {
        app::AutoplayRun run;
        run.check_layout = options.layout_check;
        if (options.stop_after) run.stop_after = *options.stop_after;
        std::function<void(app::AutoplayDriver&)> pictures;
        if (windowed && options.shots) pictures = gallery(engine, *options.shots);
        if (windowed)
            run.prepare = [&engine, pictures](app::AutoplayDriver& driver) {
                give_window_hands(driver, engine);
                if (pictures) pictures(driver);
            };
        if (!windowed) engine::ui(engine).set_screen_size({float(options.window_width), float(options.window_height)});
        code = app::run_autoplay(engine, run);
    }
    if (windowed && options.screenshot) engine::window(engine)->save_screenshot(*options.screenshot);
    engine.quit();  // a normal quit flushes the store; no-op when the game already quit
    return code;
}
