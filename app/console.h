#pragma once
// The scenario console: a line-by-line command interpreter that drives the game the way a tester
// would. One command a line; `#` at the start of a word begins a comment; words are split on
// blanks, with "..." for words holding blanks (\" and \\ inside quotes).
//
// Output contract: every `print` writes exactly one JSON line to the output; a bad command,
// operation or argument, or a missing component, writes one {"error": "..."} line and the script
// goes on. Nothing else is written to the output (the log goes to stderr and the data folder).
//
// Commands live in a table of name -> handler. A name is one word ("wait") or two ("print log");
// the longer name wins. Other layers add theirs from their own files in app/:
//     console.add_command("click", [](Console& c, const Console::Args& args) { ... });
// and main.cpp calls their registration function once.
//
// Boot: lines before the first command that runs frames (`wait`, `frames`, `load`, or a handler
// calling ensure_booted()) run before the boot scene is built, so a script can prepare settings
// and stored values first.
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace app {

// Console output keeps its keys in the order written.
using Json = nlohmann::ordered_json;

// What the script does after a line.
enum class LineResult { next, quit, kill };

class Console {
public:
    using Args    = std::vector<std::string>;
    using Handler = std::function<LineResult(Console&, const Args&)>;
    // Handlers that always go on to the next line.
    using SimpleHandler = std::function<void(Console&, const Args&)>;

private:
    engine::Engine&                            engine_;
    std::ostream&                              out_;
    std::map<std::string, Handler, std::less<>> commands_;
    std::function<void()>                      boot_;      // requests the boot scene
    std::function<void()>                      kill_;      // ends the process at once
    bool                                       booted_ = false;

public:
    // boot runs once, before the first frame the console runs; kill ends the process without any
    // cleanup (std::_Exit in the app; tests pass their own).
    Console(engine::Engine& engine, std::ostream& out, std::function<void()> boot, std::function<void()> kill);

    engine::Engine& engine() { return engine_; }

    // The handler returns a LineResult, or nothing when it always goes on to the next line.
    template <class F>
    void add_command(std::string name, F handler) {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, Console&, const Args&>>)
            add_handler(std::move(name), simple(SimpleHandler(std::move(handler))));
        else
            add_handler(std::move(name), Handler(std::move(handler)));
    }
    bool has_command(std::string_view name) const;

    // Runs one line; the result says whether the script goes on.
    LineResult run_line(std::string_view line);
    // Runs every line until quit or kill; running out of lines is a normal quit.
    LineResult run_script(std::istream& in);

    // One JSON line on the output (flushed, so a reader sees it at once and a kill loses nothing).
    void print(const Json& value);
    void error(const std::string& message);

    // Builds the boot scene if that has not happened yet.
    void ensure_booted();
    bool booted() const { return booted_; }
    // Longest runs one command may ask for: beyond them a script would run for days.
    static constexpr long long kMaxFrames      = 100'000'000;
    static constexpr double    kMaxWaitSeconds = 1'000'000;
    // Runs frames of the headless clock; false when the game quit meanwhile.
    bool run_frames(long long count);
    // Runs as many frames as `seconds` take at the clock's frame rate, whatever the time scale:
    // the same frames, with the same steps, as `frames` (a paused game stays paused for them).
    // False when the game quit meanwhile.
    bool wait_seconds(double seconds);
    static long long frames_for(double seconds, double frame_time);

    // Splits a line into words; false (and `problem` set) for an unterminated quote.
    static bool split_words(std::string_view line, Args& words, std::string& problem);

private:
    void           add_handler(std::string name, Handler handler);
    static Handler simple(SimpleHandler handler);
    bool           begins_names(const std::string& word) const;  // a two-word name starts with it
    void           add_core_commands();
};

// Argument helpers for handlers: false, with an error line printed, when the word does not fit.
bool number_argument(Console& console, const std::string& command, const std::string& word, double& out);
bool int_argument(Console& console, const std::string& command, const std::string& word, long long& out);
// How a command's NAME finds its object. NAME is an object's name, or, when it holds a slash, its
// path from its root ("Canvas/Panel/Button") or the end of that path ("Panel/Button"); a NAME that
// fits several objects is ambiguous.
enum class Lookup {
    prefer_shown,  // the one shown object that fits, else the one object that fits
    shown_only,    // the one shown object that fits
    exactly_one,   // the one object that fits, shown or not
};
// The object NAME names; null, with an error line, when none fits or NAME is ambiguous (the line
// lists the candidates' paths).
engine::SceneObject* object_argument(Console& console, const std::string& command, const std::string& name,
                                     Lookup lookup = Lookup::prefer_shown);
// Every object that fits NAME, in the order of the loaded scenes.
std::vector<engine::SceneObject*> objects_named(engine::Engine& engine, const std::string& name);
// The object's path from its root: "Canvas/Panel/Button".
std::string object_path(const engine::SceneObject& object);

// A float as a JSON number with its shortest decimal form (0.1f prints as 0.1).
Json float_json(float value);

}  // namespace app
