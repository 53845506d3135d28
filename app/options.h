#pragma once
// The command line of the `streetline` executable.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool                  headless      = false;  // --headless
    bool                  autoplay      = false;  // --autoplay
    std::optional<std::string> script;            // --script FILE, "-" for stdin
    std::filesystem::path data_dir;               // --data-dir DIR; empty: the default data folder
    int                   device_ram_mb = 0;      // --device-ram MB; 0: the machine's own
    unsigned long long    seed          = 1;      // --seed N
    int                   fps           = 60;     // --fps N: the headless frame rate
    bool                  ads_debug     = false;  // --ads-debug
    std::optional<bool>   ads_test_mode;          // --ads-test-mode on|off; unset: the scene's own setting
    std::optional<std::filesystem::path> screenshot;  // --screenshot FILE
    std::optional<std::filesystem::path> shots;       // --shots DIR: a picture at every autoplay milestone
    bool                  layout_check  = false;  // --layout-check: the autoplay fails on a layout problem
    std::optional<std::string> stop_after;        // --stop-after MILESTONE: the autoplay ends there
    int                   window_width  = 1280;   // --window-size WxH
    int                   window_height = 720;
    std::optional<long long> clock_start;         // --clock-start UNIX_SECONDS: the calendar at launch (headless)
    bool                  help          = false;  // --help
};

struct ParseResult {
    Options     options;
    std::string error;  // empty when the command line is valid
    bool ok() const { return error.empty(); }
};

// Reads the flags (also in the form --flag=value). Unknown flags, missing or malformed values and
// contradicting flags give an error text that says what to fix.
ParseResult parse_options(const std::vector<std::string>& args);

std::string usage_text();

// Whether a window can open: DISPLAY or WAYLAND_DISPLAY set, or SDL's offscreen driver chosen.
bool display_available();

}  // namespace app
