#pragma once
// What tells a player where to go and what to do: the objective line under the top banner, the
// goal line on each mission's offer panel, the failed panel's reason, and the marks on the
// minimap (each mission's start while its marker stands, its target while the mission runs, the
// enemies of a running fight). The texts follow the scene controller's state each frame; nothing
// here changes that state.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "scenes/gameplay/gameplay_assembly.h"

namespace scenes::city_play {

// The line that says what to do now, worked out from the scene controller and the input's keys.
class ObjectiveLine : public engine::Component {
public:
    engine::Ref<engine::Text>        text;
    engine::Ref<engine::SceneObject> backdrop;  // shown while there is a line

    void on_update() override;

private:
    std::vector<const engine::SceneObject*> starts_;  // this frame's mission start markers
};

// The objective for the controller's state as it stands; empty when a panel or a cut-scene
// speaks instead.
std::string objective_for(const gameplay& g);
// The first mission whose start marker still stands, or -1.
int next_mission(const gameplay& g);
// Defeats still needed and the mission's target, for mission index 0..4.
int defeats_of(const gameplay& g, int mission);
int target_of(const gameplay& g, int mission);

// Call after the HUD, the missions and the bodies are built.
void build_guidance(Assembly& a);

}  // namespace scenes::city_play
