#pragma once
// What a HUD button says to the player. Buttons keep the object names the game's code and the
// console find them by ("Door_btn_Enter"); the player reads a plain label ("Enter") instead.
#include <string>
#include <string_view>

namespace scenes::city_play {

// The label for a button of that object name; a name the table does not know is turned into
// words ("car_3" gives "Car 3"), so no raw identifier reaches the screen.
std::string hud_label(std::string_view button_name);

}  // namespace scenes::city_play
