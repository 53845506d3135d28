#pragma once
// The car screen's name label: every frame it shows the name of the car the selection shows.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace scenes {

class ShownCarName : public engine::Component {
public:
    engine::Ref<engine::Text> label;  // where the name goes

    void on_update() override;
};

}  // namespace scenes
