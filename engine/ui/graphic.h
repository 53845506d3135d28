#pragma once
// Something the user interface draws on its object's rect (an image, a text). A graphic that is a
// raycast target takes the pointer presses that land on it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_field.h"

namespace engine {

class UiRect;

class Graphic : public Component {
public:
    UiField<Vec4> colour{*this, {1, 1, 1, 1}};  // red, green, blue, alpha in 0..1
    bool          raycast_target = true;        // takes pointer presses

    void on_enable() override;
    void on_disable() override;

    UiRect* rect() const;
    // Live, a raycast target, and on a rect.
    bool    takes_pointer() const;
};

}  // namespace engine
