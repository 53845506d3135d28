/*
 * Turns the object name of a HUD button into the text the player reads. A call searches a fixed
 * table first and takes the row whose name is exactly the same; a name without a row is split into
 * words instead. Nothing is kept between calls, so they may come in any order.
 */
#include "scenes/gameplay/hud_labels.h"

#include <array>
#include <cctype>
#include <utility>

namespace scenes::city_play {

namespace {

// Names match in full and by case, so each must be spelled just as its object is, odd spellings
// included. The 40 must equal the number of rows: one row more does not compile, one fewer leaves
// an empty pair at the end.
constexpr std::array<std::pair<std::string_view, std::string_view>, 40> kLabels{{
    {"pause", "Pause"},
    {"resume", "Resume"},
    {"Restart", "Restart"},
    {"home", "Home"},
    {"MusicOn", "Music on"},
    {"MusicOff", "Music off"},
    {"SoundOn", "Sound on"},
    {"SoundOff", "Sound off"},
    {"SteeringControls", "Steering wheel"},
    {"Arrowcontrols", "Arrow buttons"},
    {"ShowAd", "Watch an ad"},
    {"welcome_note", "How to play"},
    {"acpect1", "Accept"},
    {"acpect2", "Accept"},
    {"acpect3", "Accept"},
    {"acpect4", "Accept"},
    {"acpect5", "Accept"},
    {"mission_map_exit", "Close"},
    {"countiune_level", "Continue"},
    {"car_1", "Car 1"},
    {"car_2", "Car 2"},
    {"car_3", "Car 3"},
    {"car_4", "Car 4"},
    {"bikee", "Motorbike"},
    {"cyclee", "Bicycle"},
    {"helicopter", "Helicopter"},
    {"ActivatePlayable", "On foot"},
    {"horn_sound", "Horn"},
    {"health_btn", "Health"},
    {"Door_btn_Enter", "Enter"},
    {"Door_btn_Exit", "Exit"},
    {"helecopter_enter", "Fly"},
    {"helecopter_exit", "Land"},
    {"damage_repair", "Repair"},
    {"enterCarButton", "Enter car"},
    {"exitCarButton", "Exit car"},
    {"gas", "Gas"},
    {"brake", "Brake"},
    {"left", "Left"},
    {"right", "Right"},
}};

// "mission_des_btn_minimap[2]" gives "Mission des btn minimap 2": words, never the raw name.
std::string as_words(std::string_view name) {
    std::string words;
    for (char c : name) {
        // The cast keeps a negative char out of isalnum, where it would be undefined.
        const bool letter_or_digit = std::isalnum(static_cast<unsigned char>(c)) != 0;
        // A run of other characters gives one space, and none at the front: "__a--b" becomes "a b"
        // here and "A b" below.
        if (letter_or_digit) words += c;
        else if (!words.empty() && words.back() != ' ') words += ' ';
    }
    while (!words.empty() && words.back() == ' ') words.pop_back();
    if (!words.empty()) words[0] = char(std::toupper(static_cast<unsigned char>(words[0])));
    return words;
}

}  // namespace

std::string hud_label(std::string_view button_name) {
    for (const auto& [name, label] : kLabels)
        if (name == button_name) return std::string(label);
    return as_words(button_name);
}

}  // namespace scenes::city_play
