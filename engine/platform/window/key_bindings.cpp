/*
 * Holds the tables that turn keys and controller buttons into the names the game reads, and
 * carries them between built-in defaults, a JSON file and Input. load_or_create() writes the
 * defaults when there is no file; otherwise parse() lays the file's usable entries over them. Key
 * and button names are lowered both on reading and on lookup, so they compare by exact match,
 * while axis and action names keep their case. The apply methods hand whole tables to Input, and
 * names_for() and controller_key() answer for single keys and buttons.
 */
#include "engine/platform/window/key_bindings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/file_access.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"

namespace engine {

namespace {

using nlohmann::json;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A list of non-empty strings, or nothing when the value has another shape.
std::optional<std::vector<std::string>> names(const json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<std::string> out;
    for (const json& item : value) {
        // One bad item rejects the whole list, so a binding is not half applied. An empty array is
        // accepted and gives an empty list.
        if (!item.is_string() || item.get<std::string>().empty()) return std::nullopt;
        out.push_back(lower(item.get<std::string>()));
    }
    return out;
}

}  // namespace

KeyBindings KeyBindings::defaults() {
    KeyBindings b;
    // An axis lists its negative keys first, then its positive ones.
    b.axes["Horizontal"] = {{"a", "left", "gamepad left"}, {"d", "right", "gamepad right"}};
    b.axes["Vertical"]   = {{"s", "down", "gamepad down"}, {"w", "up", "gamepad up"}};
    // Aliases run one way: right shift also presses "left shift", but left shift does not press
    // "right shift".
    b.aliases["right shift"] = {"left shift"};
    b.aliases["right ctrl"]  = {"left ctrl"};
    b.aliases["keypad enter"] = {"return"};
    b.controller = {{"a", "space"},      {"b", "e"},      {"x", "left ctrl"}, {"y", "f"},
                    {"leftshoulder", "left shift"}, {"rightshoulder", "left ctrl"},
                    {"start", "escape"}, {"back", "m"},  {"dpup", "up"},     {"dpdown", "down"},
                    {"dpleft", "left"},  {"dpright", "right"}};
    b.actions    = Input::default_actions();
    b.axes["Strafe"] = {{"a"}, {"d"}};
    b.axes["Turn"]   = {{"left", "gamepad left"}, {"right", "gamepad right"}};
    return b;
}

KeyBindings KeyBindings::parse(const std::string& text, const std::string& origin) {
    KeyBindings b = defaults();
    // The false argument turns off exceptions: malformed text gives a discarded value, tested
    // next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log_error("Key bindings in " + origin + " are not a JSON object; using the default keys (delete the file to have it written again)");
        return b;
    }
    // Logs and carries on, so one bad entry does not stop the rest of the file from being read.
    auto bad = [&](const std::string& what) {
        log_error("Key bindings in " + origin + ": " + what + " is not usable; its default stands");
    };
    if (doc.contains("axes")) {
        if (!doc["axes"].is_object()) bad("\"axes\"");
        else
            for (auto& [name, entry] : doc["axes"].items()) {
                // An axis needs both directions in usable form. If either is missing, nothing is
                // stored, and an axis of that name from the defaults keeps its keys.
                auto negative = entry.is_object() && entry.contains("negative") ? names(entry["negative"]) : std::nullopt;
                auto positive = entry.is_object() && entry.contains("positive") ? names(entry["positive"]) : std::nullopt;
                if (!negative || !positive) bad("axis \"" + name + "\"");
                else b.axes[name] = {*negative, *positive};
            }
    }
    if (doc.contains("aliases")) {
        if (!doc["aliases"].is_object()) bad("\"aliases\"");
        else {
            // Unlike the other sections, this one replaces the defaults, so an alias left out of
            // the file is gone. Without the section the default aliases remain.
            b.aliases.clear();
            for (auto& [key, entry] : doc["aliases"].items()) {
                auto list = names(entry);
                if (!list) bad("alias \"" + key + "\"");
                else b.aliases[lower(key)] = *list;
            }
        }
    }
    if (doc.contains("controller")) {
        if (!doc["controller"].is_object()) bad("\"controller\"");
        else
            for (auto& [button, key] : doc["controller"].items()) {
                if (!key.is_string()) bad("controller button \"" + button + "\"");
                else if (key.get<std::string>().empty()) b.controller.erase(lower(button));
                else b.controller[lower(button)] = lower(key.get<std::string>());
            }
    }
    if (doc.contains("actions")) {
        if (!doc["actions"].is_object()) bad("\"actions\"");
        else
            for (auto& [action, entry] : doc["actions"].items()) {
                auto list = names(entry);
                if (!list) bad("action \"" + action + "\"");
                else b.actions[action] = *list;
            }
    }
    return b;
}

// Writes the same four sections that parse() reads, with an indent of two spaces.
std::string KeyBindings::to_json() const {
    json doc = json::object();
    for (const auto& [name, axis] : axes) doc["axes"][name] = {{"negative", axis.negative}, {"positive", axis.positive}};
    doc["aliases"]    = aliases;
    doc["controller"] = controller;
    doc["actions"]    = actions;
    // The replace handler swaps invalid UTF-8 for a replacement character, where the default
    // handler would throw.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

KeyBindings KeyBindings::load_or_create(const std::filesystem::path& data_dir) {
    const std::filesystem::path path = data_dir / kFileName;
    std::error_code ec;
    std::string     error;
    // symlink_status() does not follow links, so a dangling link counts as present and the
    // defaults are not written through it. Any other failure of the check falls through to the
    // read below, which reports it.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        KeyBindings   b = defaults();
        std::ofstream out;
        if (engine::open_for_writing(out, path, std::ios::trunc, error)) out << b.to_json();
        // is_open() is tested as well because a stream that was never opened does not by itself
        // count as failed.
        if (!out || !out.is_open())
            log_warning("Key bindings could not be written to " + path.string() + " (" + error + "); using the default keys");
        return b;
    }
    // Only a regular file of a sensible size: a FIFO would hang the window, a device never ends.
    std::optional<std::string> text = read_regular_file(path, kMaxFileBytes, error);
    if (!text) {
        log_error("Key bindings cannot be read (" + error + "); using the default keys");
        // The unreadable file is left as it is; the defaults serve for this run.
        return defaults();
    }
    return parse(*text, path.string());
}

void KeyBindings::apply_axes(Input& input) const {
    for (const auto& [name, axis] : axes) input.define_axis(name, axis.negative, axis.positive);
}

void KeyBindings::apply_actions(Input& input) const {
    for (const auto& [name, keys] : actions) input.bind_action(name, keys);
}

// The key's own name comes first, followed by its aliases without repeats, so a name is not
// pressed twice for one event. "Right Shift" gives "right shift" and "left shift" by default.
// Aliases of aliases are not followed.
std::vector<std::string> KeyBindings::names_for(const std::string& key) const {
    std::vector<std::string> out{lower(key)};
    if (auto it = aliases.find(out.front()); it != aliases.end())
        for (const auto& alias : it->second)
            if (std::find(out.begin(), out.end(), alias) == out.end()) out.push_back(alias);
    return out;
}

// An empty result means the button has no binding, and InputFeed::handle() then sends nothing.
std::string KeyBindings::controller_key(const std::string& button) const {
    auto it = controller.find(lower(button));
    return it == controller.end() ? std::string() : it->second;
}

}  // namespace engine
