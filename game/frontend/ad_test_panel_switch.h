#pragma once
// The settings' way into the ad test panel: while the ad facade's debug switch is on, `opener`
// (a button) is shown and opens `panel`; with the switch off both stay hidden. The switch is read
// each time this component's object (the settings panel) comes on show.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class AdTestPanelSwitch : public engine::Component {
public:
    engine::Ref<engine::SceneObject> opener;  // the button that opens the panel
    engine::Ref<engine::SceneObject> panel;   // the ad test panel, closed whenever the settings open

    void on_enable() override;

    void open_panel();
    void close_panel();

    static bool ad_debug_on();
};
