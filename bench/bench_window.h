#pragma once
// The shared start of the windowed benchmarks: an engine configured for a window, and a hidden
// 1280x720 window without vsync or sound (on the offscreen video driver when there is no display).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/window/window.h"

namespace bench {

inline engine::EngineConfig windowed_config(const std::string& data_folder) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::EngineConfig config;
    config.headless = false;
    config.echo_log = false;
    config.data_dir = std::filesystem::temp_directory_path() / data_folder;
    std::filesystem::create_directories(config.data_dir);
    return config;
}

inline engine::Window* open_hidden_window(engine::Engine& engine) {
    engine::WindowOptions options;
    options.hidden = true;
    options.vsync  = false;
    options.audio  = false;
    return engine::install_window(engine, options);
}

}  // namespace bench
