#pragma once
// The settings' driving-controls row: every frame its label names the control type the car will
// be driven with, so that the player sees what was chosen.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace scenes {

class ShownControlType : public engine::Component {
public:
    engine::Ref<engine::Text> label;  // where the type's name goes

    void on_update() override;
};

// The name the settings give a control type of the kit ("Buttons", "Tilt", "Wheel", "Joystick").
const char* control_type_name(int type);

}  // namespace scenes
