/*
 * Turns lines of text into actions on the running engine and answers in JSON. run_script passes
 * each line to run_line, which splits it into words, finds the handler in the command table and
 * calls it with the words after the command's name; the handler's LineResult travels back up and
 * decides whether the script goes on. The built-in handlers check their arguments with shared
 * helpers that print the error line themselves, so a handler only has to return when one fails.
 * Commands that run frames go through run_frames, which makes sure the boot has been asked for
 * first.
 */
#include "app/console.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/operations.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/store/preferences.h"
#include "engine/ui/button.h"

namespace app {

using engine::Engine;

namespace {

// Scene time in the output is rounded to microseconds: summed 1/60 s frames drift in the last
// digits, and scenario files compare the output exactly.
double rounded_time(double t) { return std::round(t * 1e6) / 1e6; }

// The stored type decides the JSON type: an int stays a whole number, a float goes through
// float_json, and what is left must be a string, or std::get throws.
Json pref_json(const engine::PrefValue& value) {
    if (auto* i = std::get_if<int>(&value)) return *i;
    if (auto* f = std::get_if<float>(&value)) return float_json(*f);
    return std::get<std::string>(value);
}

// One move of the calendar clock, either way; the clock itself saturates beyond its range.
constexpr long long kMaxClockAdvanceSeconds = 100LL * 365 * 24 * 3600;

// Each coordinate goes through float_json, so one that is not finite prints as null and the array
// still has three entries.
Json vec_json(const engine::Vec3& v) { return Json::array({float_json(v.x), float_json(v.y), float_json(v.z)}); }

Json placement_json(const engine::SceneObject& o) {
    return Json{{"path", object_path(o)}, {"position", vec_json(o.transform.position())}, {"forward", vec_json(o.transform.forward())}};
}

// True means the count is wrong and the usage line is already printed, so the caller returns
// without a message of its own. args holds only the words after the command's name.
bool wrong_count(Console& c, const Console::Args& args, std::size_t count, const std::string& usage) {
    if (args.size() == count) return false;
    c.error("usage: " + usage);
    return true;
}

// A null result has already been reported, so callers just return.
engine::Preferences* store_or_error(Console& c) {
    auto* store = c.engine().service<engine::Preferences>();
    if (!store) c.error("no preferences store in this run");
    return store;
}

// Writes a word as an int, a float or a string, the way a tester would type it.
void write_pref(engine::Preferences& store, const std::string& key, const std::string& word) {
    // parse_value picks the type from the look of the word. In the string case the word itself is
    // stored, so the text is kept exactly as it was typed.
    engine::Value v = engine::parse_value(word);
    if (auto* i = std::get_if<int>(&v)) store.set_int(key, *i);
    else if (auto* f = std::get_if<float>(&v)) store.set_float(key, *f);
    else store.set_string(key, word);
}

}  // namespace

// ---------------------------------------------------------------- helpers for handlers

Json float_json(float value) {
    // JSON has no form for infinity or NaN, so these become null.
    if (!std::isfinite(value)) return nullptr;
    char buf[64];
    // to_chars gives the shortest digits that read back as the same float, and strtod turns those
    // digits into the nearest double. Converting 0.1f straight to double would print
    // 0.10000000149011612; by way of the text "0.1" it prints 0.1.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return double(value);
    return std::strtod(std::string(buf, end).c_str(), nullptr);
}

// On failure out keeps its old value and the error line is already printed.
bool number_argument(Console& console, const std::string& command, const std::string& word, double& out) {
    double v       = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // from_chars stops at the first character that does not fit, so the end check is what rejects
    // "5x". It also reads "inf" and "nan" as numbers, which is why the value must be tested for
    // being finite.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) {
        console.error(command + ": '" + word + "' is not a number");
        return false;
    }
    out = v;
    return true;
}

bool int_argument(Console& console, const std::string& command, const std::string& word, long long& out) {
    long long v    = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // "1.5" stops at the point and fails the end check; a number too large for long long sets ec.
    // Both get the same error line.
    if (ec != std::errc() || end != word.data() + word.size()) {
        console.error(command + ": '" + word + "' is not a whole number");
        return false;
    }
    out = v;
    return true;
}

// Built from the object upwards, each parent being put in front: "Button", then "Panel/Button",
// then "Canvas/Panel/Button".
std::string object_path(const engine::SceneObject& object) {
    std::string path = object.name;
    for (const engine::SceneObject* p = object.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

std::vector<engine::SceneObject*> objects_named(Engine& engine, const std::string& name) {
    const bool by_path = name.find('/') != std::string::npos;
    // The leading slash makes the match start at a whole name: "Panel/Button" fits
    // "Canvas/Panel/Button" but not "Canvas/SidePanel/Button".
    const std::string tail = "/" + name;
    const auto path_fits = [&](const engine::SceneObject& o) {
        const std::string path = object_path(o);
        return path == name || path.ends_with(tail);
    };
    std::vector<engine::SceneObject*> found;
    engine.visit_objects([&](engine::SceneObject& o) {
        // For a path, the object's own name is compared with the last part first, so the full path
        // is built only for objects that could fit.
        if (by_path ? o.name == name.substr(name.rfind('/') + 1) && path_fits(o) : o.name == name) found.push_back(&o);
        return true;
    });
    return found;
}

namespace {

void report_ambiguous(Console& console, const std::string& command, const std::string& name,
                      const std::vector<engine::SceneObject*>& candidates) {
    // Keeps the error line short: 13 candidates list the first 10 and end with ", and 3 more",
    // while the count in the message is still 13.
    constexpr std::size_t kListed = 10;
    std::string paths;
    for (std::size_t i = 0; i < candidates.size() && i < kListed; ++i)
        paths += (i ? ", " : "") + object_path(*candidates[i]) + (candidates[i]->active_in_hierarchy() ? "" : " (hidden)");
    if (candidates.size() > kListed) paths += ", and " + std::to_string(candidates.size() - kListed) + " more";
    console.error(command + ": '" + name + "' is ambiguous: " + std::to_string(candidates.size()) +
                  " objects fit (" + paths + "); name one by its path");
}

}  // namespace

engine::SceneObject* object_argument(Console& console, const std::string& command, const std::string& name, Lookup lookup) {
    std::vector<engine::SceneObject*> all = objects_named(console.engine(), name);
    std::vector<engine::SceneObject*> shown;
    for (auto* o : all)
        if (o->active_in_hierarchy()) shown.push_back(o);
    // With one shown and two hidden objects of the same name, prefer_shown and shown_only find the
    // shown one, and exactly_one reports three candidates. With only the two hidden ones,
    // prefer_shown falls back to the full list and is ambiguous, and shown_only finds nothing.
    const bool shown_first = lookup == Lookup::shown_only || (lookup == Lookup::prefer_shown && !shown.empty());
    const std::vector<engine::SceneObject*>& candidates = shown_first ? shown : all;
    if (candidates.size() == 1) return candidates.front();
    if (candidates.empty())
        console.error(command + ": no " + (lookup == Lookup::shown_only ? "shown " : "") + "object named '" + name + "'");
    else
        report_ambiguous(console, command, name, candidates);
    return nullptr;
}

// ---------------------------------------------------------------- the interpreter

Console::Console(Engine& engine, std::ostream& out, std::function<void()> boot, std::function<void()> kill)
    : engine_(engine), out_(out), boot_(std::move(boot)), kill_(std::move(kill)) {
    // Runs before the constructor returns, so commands added from outside come after the built-in
    // ones.
    add_core_commands();
}

// Assigns into the table, so a second handler under the same name replaces the first.
void Console::add_handler(std::string name, Handler handler) { commands_[std::move(name)] = std::move(handler); }

// Gives a handler without a result the common signature, with next as its answer. An exception
// from it passes through to run_line.
Console::Handler Console::simple(SimpleHandler handler) {
    return [h = std::move(handler)](Console& c, const Args& args) {
        h(c, args);
        return LineResult::next;
    };
}

bool Console::has_command(std::string_view name) const { return commands_.find(name) != commands_.end(); }

// The table is sorted, so if some name starts with the prefix, the first name not below the prefix
// does too: "print " lands on the first two-word print command. The added space keeps "pref" from
// matching "pref-pending".
bool Console::begins_names(const std::string& word) const {
    const std::string prefix = word + " ";
    auto              it     = commands_.lower_bound(prefix);
    return it != commands_.end() && it->first.starts_with(prefix);
}

// Stored values and names may hold bytes that are not UTF-8: they print as U+FFFD.
void Console::print(const Json& value) { out_ << value.dump(-1, ' ', false, Json::error_handler_t::replace) << std::endl; }

void Console::error(const std::string& message) { print(Json{{"error", message}}); }

bool Console::split_words(std::string_view line, Args& words, std::string& problem) {
    words.clear();
    std::size_t i = 0;
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        // Only a # at the start of a word begins a comment; in "a#b" it is an ordinary character.
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        // A quote may open in the middle of a word, and the quoted part joins what stands around
        // it: ab"c d"e is the single word abc de. A pair of quotes with nothing between them gives
        // an empty word, which still counts as an argument.
        while (i < line.size() && !blank(line[i])) {
            if (line[i] != '"') {
                word += line[i++];
                continue;
            }
            ++i;  // opening quote
            bool closed = false;
            while (i < line.size()) {
                char ch = line[i++];
                if (ch == '"') {
                    closed = true;
                    break;
                }
                // A backslash is dropped only before a quote or another backslash. Before other
                // characters it stays, so "a\b" keeps its backslash.
                if (ch == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) ch = line[i++];
                word += ch;
            }
            if (!closed) {
                problem = "unterminated quote in: " + std::string(line);
                return false;
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

// Bad quoting, an unknown command and a handler that throws a std::exception each end in an error
// line and next, so the script carries on. Blank lines and comment lines produce no output.
LineResult Console::run_line(std::string_view line) {
    Args        words;
    std::string problem;
    if (!split_words(line, words, problem)) {
        error(problem);
        return LineResult::next;
    }
    if (words.empty()) return LineResult::next;

    std::string name = words[0];
    std::size_t used = 1;
    // The two-word name is tried first. "print log" uses both words and leaves no arguments; for
    // "wait 5" there is no command "wait 5", so the name is "wait" and 5 becomes its argument.
    if (words.size() >= 2 && has_command(words[0] + " " + words[1])) {
        name = words[0] + " " + words[1];
        used = 2;
    }
    auto it = commands_.find(name);
    if (it == commands_.end()) {
        // "print nothing" is shown whole, since "print" begins other commands' names.
        std::string shown = words.size() >= 2 && begins_names(words[0]) ? words[0] + " " + words[1] : words[0];
        error("unknown command '" + shown + "'");
        return LineResult::next;
    }
    Args args(words.begin() + std::ptrdiff_t(used), words.end());
    try {
        return it->second(*this, args);
    } catch (const std::exception& e) {
        // The failure is reported twice: to the engine under the command's name, and as an error
        // line where a scenario can see it.
        engine_.report_exception("console command '" + name + "'", e.what());
        error(name + " failed: " + e.what());
    }
    return LineResult::next;
}

LineResult Console::run_script(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        LineResult r = run_line(line);
        if (r != LineResult::next) return r;
    }
    return LineResult::quit;
}

void Console::ensure_booted() {
    if (booted_) return;
    // Set before the call, so that a boot function which itself runs frames through the console
    // does not start the boot a second time.
    booted_ = true;
    if (boot_) boot_();
}

bool Console::run_frames(long long count) {
    // Comes before the loop, so a count of 0 still asks for the boot scene.
    ensure_booted();
    // The quit request is tested before each frame, so no further frame runs once the game has
    // asked to quit, even if that happened before this call.
    for (long long i = 0; i < count && !engine_.quit_requested(); ++i) engine_.run_frame();
    return !engine_.quit_requested();
}

long long Console::frames_for(double seconds, double frame_time) {
    // Written as a negated comparison so that NaN gives 0 as well as zero and negative values do.
    if (!(seconds > 0) || !(frame_time > 0)) return 0;
    // A part of a frame counts as a whole one, but the small subtraction absorbs rounding error in
    // the division: a quotient of 60.0000000001 gives 60 frames instead of 61, while 60.5 gives
    // 61.
    return static_cast<long long>(std::ceil(seconds / frame_time - 1e-6));
}

bool Console::wait_seconds(double seconds) { return run_frames(frames_for(seconds, engine_.config().frame_time)); }

// ---------------------------------------------------------------- the built-in commands

void Console::add_core_commands() {
    add_command("wait", [](Console& c, const Args& a) {
        if (wrong_count(c, a, 1, "wait SECONDS")) return LineResult::next;
        double s = 0;
        if (!number_argument(c, "wait", a[0], s)) return LineResult::next;
        // Both limits are needed. At 1/60 s a frame, 1,000,000 s is 60 million frames, so the
        // limit in seconds applies first; at 0.005 s a frame it would be 200 million, so the frame
        // limit stops the wait at 500,000 s.
        if (s < 0 || s > kMaxWaitSeconds || frames_for(s, c.engine().config().frame_time) > kMaxFrames) {
            c.error("wait: seconds must be from 0 to " + std::to_string(static_cast<long long>(kMaxWaitSeconds)) +
                    ", at most " + std::to_string(kMaxFrames) + " frames");
            return LineResult::next;
        }
        // False means the game quit during the wait, which ends the script as well.
        return c.wait_seconds(s) ? LineResult::next : LineResult::quit;
    });
    add_command("frames", [](Console& c, const Args& a) {
        if (wrong_count(c, a, 1, "frames COUNT")) return LineResult::next;
        long long n = 0;
        if (!int_argument(c, "frames", a[0], n)) return LineResult::next;
        if (n < 0 || n > kMaxFrames) {
            c.error("frames: count must be from 0 to " + std::to_string(kMaxFrames));
            return LineResult::next;
        }
        return c.run_frames(n) ? LineResult::next : LineResult::quit;
    });
    add_command("call", [](Console& c, const Args& a) {
        if (a.empty()) {
            c.error("usage: call Component.operation [args...]");
            return;
        }
        const engine::Operation* op = c.engine().operations().find(a[0]);
        if (!op) {
            c.error("unknown operation '" + a[0] + "'");
            return;
        }
        // The component's name and the operation are one word, so the remaining words must match
        // the arity. The subtraction cannot wrap, as an empty list has already returned.
        if (a.size() - 1 != op->arity) {
            c.error(a[0] + " takes " + std::to_string(op->arity) + " argument(s), got " + std::to_string(a.size() - 1));
            return;
        }
        // Looked up on each call, because an operation can be known while no component that could
        // carry it out is alive.
        engine::Component* target = op->find(c.engine());
        if (!target) {
            c.error("no live component for '" + a[0] + "'");
            return;
        }
        std::vector<engine::Value> values;
        for (std::size_t i = 1; i < a.size(); ++i) values.push_back(engine::parse_value(a[i]));
        // An argument that does not fit is the script's fault; any other fault inside the
        // operation is logged the way a button's would be.
        c.engine().guarded(a[0], [&] {
            // Caught inside the guarded function, so a bad argument becomes an error line here and
            // does not reach guarded as a fault.
            try {
                op->invoke(*target, values);
            } catch (const engine::BadArgument& bad) {
                c.error(a[0] + ": " + bad.what());
            }
        });
    });
    add_command("load", [](Console& c, const Args& a) {
        if (wrong_count(c, a, 1, "load SCENE")) return LineResult::next;
        Engine&   e     = c.engine();
        long long index = 0;
        // A word that is a whole number to its end, such as 3, is taken as a build index; 3b or
        // Level3 is looked up as a name. A scene named with digits alone is therefore reached by
        // its index.
        bool      by_index = std::from_chars(a[0].data(), a[0].data() + a[0].size(), index).ptr == a[0].data() + a[0].size();
        const engine::SceneEntry* entry = by_index ? e.find_entry(int(index)) : e.find_entry(a[0]);
        // Checked before the boot, so a wrong scene name does not start the game.
        if (!entry) {
            c.error("load: no scene '" + a[0] + "' in the build list");
            return LineResult::next;
        }
        // The boot scene comes first; a load asked for before it follows its first frame.
        if (!c.booted() && !c.run_frames(1)) return LineResult::quit;
        e.load_scene(entry->index);
        return LineResult::next;
    });
    add_command("print prefs", [](Console& c, const Args& a) {
        if (wrong_count(c, a, 0, "print prefs")) return;
        auto* store = store_or_error(c);
        if (!store) return;
        // Made an object explicitly, so a store without keys prints {} and not null.
        Json values = Json::object();
        for (auto& [key, value] : store->all()) values[key] = pref_json(value);
        c.print(Json{{"prefs", values}});
    });
    const auto pref_writer = [](bool flush, std::string usage) {
        // The handler outlives this call, so the flag and the usage text are captured by value.
        return SimpleHandler([flush, usage](Console& c, const Args& a) {
            if (wrong_count(c, a, 2, usage)) return;
            auto* store = store_or_error(c);
            if (!store) return;
            write_pref(*store, a[0], a[1]);
            // The write has already been made when the flush fails, so the error line tells of the
            // saving only.
            if (flush && !store->flush()) c.error("pref: the store could not be saved (see the log)");
        });
    };
    add_command("pref", pref_writer(true, "pref KEY VALUE"));
    // A write kept in memory only, as the game's own writes wait for the next flush.
    add_command("pref-pending", pref_writer(false, "pref-pending KEY VALUE"));
    add_command("print log", [](Console& c, const Args& a) {
        if (wrong_count(c, a, 0, "print log")) return;
        // Made an array explicitly, so a log with no new lines prints [] and not null.
        Json lines = Json::array();
        for (auto& line : c.engine().log().take_new_lines())
            lines.push_back(Json{{"level", engine::level_name(line.level)}, {"text", line.text}});
        c.print(Json{{"log", lines}});
    });
    add_command("print scene", [](Console& c, const Args& a) {
        if (wrong_count(c, a, 0, "print scene")) return;
        Engine&        e     = c.engine();
        engine::Scene* scene = e.active_scene();
        // Without an active scene the line is still printed, with index -1.
        c.print(Json{{"scene",
                      {{"name", scene ? scene->name() : std::string()},
                       {"index", scene ? scene->build_index() : -1},
                       {"time", rounded_time(e.time().time())},
                       {"time_scale", e.time().time_scale()}}}});
    });
    add_command("print active", [](Console& c, const Args& a) {
        if (wrong_count(c, a, 1, "print active NAME")) return;
        engine::SceneObject* found = nullptr;
        // A name that fits nothing is a valid answer here, printed with exists false, whereas
        // object_argument would report it as an error. It is therefore called only when there is
        // something to find.
        if (!objects_named(c.engine(), a[0]).empty()) {
            found = object_argument(c, "print active", a[0], Lookup::exactly_one);
            if (!found) return;  // ambiguous
        }
        c.print(Json{{"active", {{"name", a[0]}, {"exists", found != nullptr}, {"active", found && found->active_in_hierarchy()}}}});
    });
    // Where an object stands: world position and forward direction.
    add_command("print pos", [](Console& c, const Args& a) {
        if (wrong_count(c, a, 1, "print pos NAME")) return;
        engine::SceneObject* found = object_argument(c, "print pos", a[0], Lookup::exactly_one);
        if (!found) return;
        Json placed{{"name", a[0]}};
        // Adds path, position and forward after the name, so the output shows both the name as
        // typed and the full path it led to.
        placed.update(placement_json(*found));
        c.print(Json{{"pos", placed}});
    });
    add_command("print tagged-pos", [](Console& c, const Args& a) {
        if (wrong_count(c, a, 1, "print tagged-pos TAG")) return;
        Json objects = Json::array();
        c.engine().visit_objects([&](engine::SceneObject& o) {
            // Hidden objects are skipped. When no shown object has the tag, the line holds an
            // empty list, not an error.
            if (o.tag == a[0] && o.active_in_hierarchy()) objects.push_back(placement_json(o));
            return true;
        });
        c.print(Json{{"tagged-pos", {{"tag", a[0]}, {"objects", objects}}}});
    });
    add_command("print tagged", [](Console& c, const Args& a) {
        if (wrong_count(c, a, 1, "print tagged TAG")) return;
        int count = 0;
        c.engine().visit_objects([&](engine::SceneObject& o) {
            // The same test as in "print tagged-pos", so the count agrees with the length of that
            // list.
            if (o.tag == a[0] && o.active_in_hierarchy()) ++count;
            return true;
        });
        c.print(Json{{"tagged", {{"tag", a[0]}, {"active", count}}}});
    });
    add_command("move", [](Console& c, const Args& a) {
        // The word "to" together with three arguments selects the object form; four arguments
        // select the coordinates. Anything else, such as "move A 1 2", gets the usage line.
        if (a.size() == 3 && a[1] == "to") {
            engine::SceneObject* what = object_argument(c, "move", a[0]);
            if (!what) return;
            // Both objects are found before anything moves, so an error in the second name leaves
            // the first object where it was.
            engine::SceneObject* where = object_argument(c, "move", a[2]);
            if (!where) return;
            what->transform.set_position(where->transform.position());
            return;
        }
        if (a.size() != 4) {
            c.error("usage: move NAME to NAME, or move NAME X Y Z");
            return;
        }
        double xyz[3];
        // a[0] is the name, so the coordinates are a[1] to a[3]. The first bad one prints its
        // error and returns before the object is looked up, so an object is not moved along some
        // axes only.
        for (int i = 0; i < 3; ++i)
            if (!number_argument(c, "move", a[std::size_t(i) + 1], xyz[i])) return;
        engine::SceneObject* what = object_argument(c, "move", a[0]);
        if (!what) return;
        what->transform.set_position(engine::Vec3(float(xyz[0]), float(xyz[1]), float(xyz[2])));
    });
    // Presses a shown button as a pointer would: only an active, interactable button clicks.
    add_command("click", [](Console& c, const Args& a) {
        if (wrong_count(c, a, 1, "click NAME")) return;
        // A hidden button gives "no shown object", and a hidden namesake does not make a shown
        // button ambiguous.
        engine::SceneObject* found = object_argument(c, "click", a[0], Lookup::shown_only);
        if (!found) return;
        auto* button = found->get<engine::Button>();
        if (!button) {
            c.error("click: '" + a[0] + "' is not a button");
            return;
        }
        if (!button->click()) c.error("click: '" + a[0] + "' is not interactable");
    });
    add_command("app background", [](Console& c, const Args& a) {
        // wrong_count is true when it has printed an error, so the focus change is reported only
        // when no arguments were given.
        if (!wrong_count(c, a, 0, "app background")) c.engine().app_focus().report(false);
    });
    add_command("app foreground", [](Console& c, const Args& a) {
        if (!wrong_count(c, a, 0, "app foreground")) c.engine().app_focus().report(true);
    });
    add_command("clock advance", [](Console& c, const Args& a) {
        if (wrong_count(c, a, 1, "clock advance SECONDS")) return;
        double s = 0;
        if (!number_argument(c, "clock advance", a[0], s)) return;
        // The limit is 3,153,600,000 s, counted in years of 365 days. Testing the absolute value
        // lets the clock move back as far as it may move forward.
        if (std::abs(s) > kMaxClockAdvanceSeconds) {
            c.error("clock advance: seconds must be from -" + std::to_string(kMaxClockAdvanceSeconds) + " to " +
                    std::to_string(kMaxClockAdvanceSeconds) + " (100 years)");
            return;
        }
        c.engine().wall_clock().advance(s);
    });
    add_command("device ram", [](Console& c, const Args& a) {
        if (wrong_count(c, a, 1, "device ram MB")) return;
        long long mb = 0;
        if (!int_argument(c, "device ram", a[0], mb)) return;
        // The upper limit is 16,777,216, which fits an int, so the cast below cannot change the
        // number.
        if (mb <= 0 || mb > (1 << 24)) {
            c.error("device ram: megabytes must be from 1 to " + std::to_string(1 << 24));
            return;
        }
        c.engine().device().set_memory_override(int(mb));
    });
    add_command("quit", [](Console& c, const Args& a) {
        if (wrong_count(c, a, 0, "quit")) return LineResult::next;
        // Two separate effects: the engine is asked to quit, so run_frames runs no more frames,
        // and the result stops run_script.
        c.engine().quit();
        return LineResult::quit;
    });
    add_command("kill", [](Console& c, const Args& a) {
        if (wrong_count(c, a, 0, "kill")) return LineResult::next;
        // Flushed first because kill_ may end the process without any cleanup, and buffered output
        // would be lost. The return below is reached when kill_ is empty or comes back, and still
        // ends the script.
        c.out_.flush();
        if (c.kill_) c.kill_();
        return LineResult::kill;
    });
}

}  // namespace app
