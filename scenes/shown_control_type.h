#pragma once
// The settings' driving-controls row: every frame its label names the control type the car will
// be driven with and the chosen type's button stands out from the others, so that the player sees
// what was chosen.
#include "engine/core/component.h"
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace scenes {

class ShownControlType : public engine::Component {
public:
    engine::Ref<engine::Text>               label;    // where the type's name goes
    std::vector<engine::Ref<engine::Image>> buttons;  // the type buttons' backgrounds, by type
    engine::Vec4 chosen_colour{0.15f, 0.70f, 0.35f, 1};   // the chosen type's button
    engine::Vec4 other_colour{0.20f, 0.45f, 0.85f, 1};    // every other type's button

    void on_update() override;
};

// The name the settings give a control type of the kit ("Buttons", "Tilt", "Wheel", "Joystick").
const char* control_type_name(int type);

}  // namespace scenes
