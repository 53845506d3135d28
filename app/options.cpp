/*
 * Turns the command line into an Options value and tells whether a display seems to be present.
 * parse_options looks each argument up in a table of switches and then in a table of flags that
 * take a value, whose handlers check and store that value and return an error text, empty on
 * success. The first error ends the parse, and rules between flags are checked once the arguments
 * are read. The help text is written by hand, so a new flag needs both a table row and a line
 * there.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>

namespace app {

namespace {

// The error message for --fps follows this constant, but the help text states "1 to 1000"
// literally and must be changed with it.
constexpr int kMaxFps = 1000;
// Both limits are inclusive and apply to each side separately, so 160x8192 is accepted.
constexpr int kMinWindowSide = 160;
constexpr int kMaxWindowSide = 8192;

// Succeeds only when the whole text is one number within min and max, both included. from_chars
// skips no spaces and takes no plus sign, and comparing end with the text's end refuses leftovers
// such as "60x". Empty text and numbers too large for long long come back as an error code. On
// failure out keeps its old value.
bool parse_int(const std::string& text, long long min, long long max, long long& out) {
    long long v   = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

using ValueFlag = std::function<std::string(Options&, const std::string&)>;  // returns an error text

// Maps each switch to the member it sets, so a plain on flag needs only a row here. The table is
// built on the first call and shared afterwards.
const std::map<std::string, bool Options::*, std::less<>>& switch_flags() {
    static const std::map<std::string, bool Options::*, std::less<>> flags = {
        {"--headless", &Options::headless},
        {"--autoplay", &Options::autoplay},
        {"--ads-debug", &Options::ads_debug},
        {"--layout-check", &Options::layout_check},
        {"--help", &Options::help},
    };
    return flags;
}

// Each handler writes to Options only after its check has passed, and its error text reaches the
// user unchanged, so it should name the flag.
const std::map<std::string, ValueFlag, std::less<>>& value_flags() {
    static const std::map<std::string, ValueFlag, std::less<>> flags = {
        {"--script", [](Options& o, const std::string& v) -> std::string {
             // An empty value can come from "--script=" or a quoted empty argument. It is refused
             // here because main tests only whether a script is set.
             if (v.empty()) return "--script needs a file name or - for standard input";
             o.script = v;
             return {};
         }},
        {"--data-dir", [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "--data-dir needs a folder";
             o.data_dir = v;
             return {};
         }},
        {"--device-ram", [](Options& o, const std::string& v) -> std::string {
             long long mb = 0;
             // The upper limit, 1 << 24 or 16777216, fits an int, so the cast below loses nothing.
             if (!parse_int(v, 1, 1 << 24, mb)) return "--device-ram needs a whole number of megabytes above 0, got '" + v + "'";
             o.device_ram_mb = int(mb);
             return {};
         }},
        {"--seed", [](Options& o, const std::string& v) -> std::string {
             long long seed = 0;
             // Negative seeds are refused, so the cast to unsigned keeps the number as typed.
             if (!parse_int(v, 0, INT64_MAX, seed)) return "--seed needs a whole number of 0 or more, got '" + v + "'";
             o.seed = static_cast<unsigned long long>(seed);
             return {};
         }},
        {"--fps", [](Options& o, const std::string& v) -> std::string {
             long long fps = 0;
             // The lower limit of 1 also protects main, which divides by the frame rate to get the
             // frame time.
             if (!parse_int(v, 1, kMaxFps, fps))
                 return "--fps needs a frame rate from 1 to " + std::to_string(kMaxFps) + ", got '" + v + "'";
             o.fps = int(fps);
             return {};
         }},
        {"--ads-test-mode", [](Options& o, const std::string& v) -> std::string {
             if (v == "on") o.ads_test_mode = true;
             else if (v == "off") o.ads_test_mode = false;
             else return "--ads-test-mode takes on or off, got '" + v + "'";
             return {};
         }},
        {"--clock-start", [](Options& o, const std::string& v) -> std::string {
             long long seconds = 0;  // from 1970 to 2200, well inside the clock's range
             if (!parse_int(v, 0, 7'258'118'400LL, seconds))
                 return "--clock-start needs Unix seconds from 0 to 7258118400, got '" + v + "'";
             o.clock_start = seconds;
             return {};
         }},
        {"--screenshot", [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "--screenshot needs a file name";
             o.screenshot = v;
             return {};
         }},
        {"--shots", [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "--shots needs a folder";
             o.shots = v;
             return {};
         }},
        {"--stop-after", [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "--stop-after needs a milestone's text, e.g. \"city reached\"";
             o.stop_after = v;
             return {};
         }},
        {"--window-size", [](Options& o, const std::string& v) -> std::string {
             // Splits at the first lower-case x: "800x600" gives 800 and 600. "800x600x2" fails
             // because "600x2" is not a whole number, and "800X600" fails for want of a separator.
             // The npos test must stay first, as the substr calls rely on a real position.
             const auto x = v.find('x');
             long long w = 0, h = 0;
             if (x == std::string::npos || !parse_int(v.substr(0, x), kMinWindowSide, kMaxWindowSide, w) ||
                 !parse_int(v.substr(x + 1), kMinWindowSide, kMaxWindowSide, h))
                 return "--window-size needs WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinWindowSide) + " to " +
                        std::to_string(kMaxWindowSide) + ", got '" + v + "'";
             o.window_width  = int(w);
             o.window_height = int(h);
             return {};
         }},
    };
    return flags;
}

}  // namespace

// Callers must test ok() before using the options, since on an error they hold whatever was read
// up to that point. A value flag given twice keeps the last value: "--fps 30 --fps 60" gives 60.
ParseResult parse_options(const std::vector<std::string>& args) {
    ParseResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inline_value;
        // Accepts the "--flag=value" form. Only the first = splits, so "--data-dir=a=b" gives the
        // folder "a=b". An argument without leading dashes is left whole and ends as an unknown
        // flag.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inline_value = flag.substr(eq + 1);
            flag         = flag.substr(0, eq);
        }
        if (auto s = switch_flags().find(flag); s != switch_flags().end()) {
            // Tests whether a value was given, not whether it has text, so "--headless=" is
            // refused as well.
            if (inline_value) {
                result.error = flag + " takes no value";
                return result;
            }
            result.options.*(s->second) = true;
            continue;
        }
        auto v = value_flags().find(flag);
        if (v == value_flags().end()) {
            result.error = "unknown flag '" + args[i] + "' (see --help)";
            return result;
        }
        if (!inline_value) {
            if (i + 1 >= args.size()) {
                result.error = flag + " needs a value (see --help)";
                return result;
            }
            // The next argument is taken as the value whatever it looks like, which lets "--script
            // -" work. Advancing i here keeps the loop from reading it again as a flag.
            inline_value = args[++i];
        }
        result.error = v->second(result.options, *inline_value);
        if (!result.ok()) return result;
    }
    // Checked after the loop so that the order of the flags does not matter; the first broken rule
    // is the one reported. Picture flags in a headless run are no error here: main logs a warning
    // and goes on.
    if (result.options.script && result.options.autoplay) result.error = "--script and --autoplay cannot be used together";
    else if (result.options.shots && !result.options.autoplay) result.error = "--shots needs --autoplay";
    else if (result.options.layout_check && !result.options.autoplay) result.error = "--layout-check needs --autoplay";
    else if (result.options.stop_after && !result.options.autoplay) result.error = "--stop-after needs --autoplay";
    return result;
}

// The defaults quoted here (seed 1, 60 frames, 1280x720) are plain text and do not follow the
// values in Options.
std::string usage_text() {
    return "usage: streetline [flags]\n"
           "  --headless            run without a window\n"
           "  --autoplay            play the headless autoplay and quit\n"
           "  --script FILE         run a scenario script (- reads standard input)\n"
           "  --data-dir DIR        keep the store and the log in DIR\n"
           "  --device-ram MB       report MB of device memory to the game\n"
           "  --seed N              seed of the random source (default 1)\n"
           "  --fps N               headless frame rate, 1 to 1000 (default 60)\n"
           "  --ads-debug           write the ad and analytics status lines to the log\n"
           "  --ads-test-mode on|off  use the ad network's test units, or not\n"
           "  --screenshot FILE     save a picture of the window (windowed only)\n"
           "  --shots DIR           with --autoplay in the window: a picture at every milestone\n"
           "  --window-size WxH     the window's size in pixels, or the screen's when headless\n"
           "                        (default 1280x720)\n"
           "  --stop-after TEXT     with --autoplay: end the play one frame after that milestone\n"
           "  --layout-check        with --autoplay: fail when a control, text or bar lies under\n"
           "                        a shown banner or outside the window\n"
           "  --clock-start SECONDS the calendar clock at launch, in Unix seconds (headless)\n"
           "  --help                show this text\n";
}

// Looks only at the environment and opens nothing, so true does not promise a window. When opening
// one fails, main builds the engine again as headless.
bool display_available() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#else
    // A variable that is set but empty counts as unset.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // SDL's offscreen driver draws without any display (the gallery's test uses it).
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The null test must come first, because a string_view cannot be made from a null pointer.
    // Only the exact name "offscreen" counts.
    const bool  offscreen = driver && std::string_view(driver) == "offscreen";
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || offscreen;
#endif
}

}  // namespace app
