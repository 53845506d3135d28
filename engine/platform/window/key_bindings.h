#pragma once
// The player's key bindings, kept as JSON in the data folder ("key_bindings.json"):
//   "axes":       axis name -> {"negative": [key names], "positive": [key names]}
//   "aliases":    key name -> further key names that the key also presses
//   "controller": game-controller button name (SDL's names: "a", "b", "start", ...) -> key name
//   "actions":    action name ("fire", "enter_exit", "horn", "repair", "fly", "map", ...) -> [key names]
// A missing file is written with the defaults; a file that cannot be read or parsed, or an entry
// of the wrong shape, is reported in the log and the defaults stand in for what is unusable. The
// file is never read or written through a symbolic link, and only as a regular file of at most
// kMaxFileBytes.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Input;

struct AxisBinding {
    std::vector<std::string> negative;
    std::vector<std::string> positive;
};

class KeyBindings {
public:
    static constexpr const char* kFileName     = "key_bindings.json";
    static constexpr std::size_t kMaxFileBytes = 256 * 1024;  // far beyond any real set of bindings

    std::map<std::string, AxisBinding>              axes;
    std::map<std::string, std::vector<std::string>> aliases;
    std::map<std::string, std::string>              controller;
    std::map<std::string, std::vector<std::string>> actions;

    static KeyBindings defaults();
    // Reads the file in `data_dir`, writing the defaults first when it is missing.
    static KeyBindings load_or_create(const std::filesystem::path& data_dir);
    // Parses a JSON text; entries that do not fit are logged and replaced by their defaults.
    static KeyBindings parse(const std::string& text, const std::string& origin);
    std::string        to_json() const;

    // Defines the axes on the input service.
    void apply_axes(Input& input) const;
    // Binds the actions' keys on the input service.
    void apply_actions(Input& input) const;
    // The names a key presses: its own, then its aliases (all lower case).
    std::vector<std::string> names_for(const std::string& key) const;
    // The key a controller button presses, or empty.
    std::string controller_key(const std::string& button) const;
};

}  // namespace engine
