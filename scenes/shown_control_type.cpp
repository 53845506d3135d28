/*
 * Polls the kit's control type every frame, recolours each button that is set, then rewrites the
 * label only when its text differs.
 */
#include "scenes/shown_control_type.h"

#include <array>
#include <string>

#include "kits/vehicle/driving_controls.h"

namespace scenes {

const char* control_type_name(int type) {
    static constexpr std::array<const char*, 4> kNames{"Buttons", "Tilt", "Wheel", "Joystick"};
    // A type outside 0..3 gives an empty name, so the label then ends after "with: ".
    return type >= 0 && type < int(kNames.size()) ? kNames[std::size_t(type)] : "";
}

void ShownControlType::on_update() {
    const int chosen = kits::vehicle::DrivingControls::control_type();
    for (std::size_t type = 0; type < buttons.size(); ++type)
        if (buttons[type]) buttons[type]->colour = int(type) == chosen ? chosen_colour : other_colour;
    if (!label) return;
    const std::string shown = std::string("Driving with: ") + control_type_name(chosen);
    if (label->text != shown) label->text = shown;
}

}  // namespace scenes
