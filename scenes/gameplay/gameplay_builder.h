#pragma once
// Assembles the "gameplay" scene in order: the city, the controller, the player's body and rig,
// the driving camera and minimap, the screen, the roster, the missions and cut-scenes, the city's
// life and world helpers, the sounds, the takeover. Returns what the scene checks read.
#include <vector>

#include "engine/core/scene.h"
#include "scenes/gameplay/gameplay_assembly.h"

namespace scenes::city_play {

struct GameplayChecks {
    std::vector<RequiredField> required;
    std::vector<WiredButton>   buttons;
};

GameplayChecks assemble_gameplay(engine::Scene& scene);

// The required fields left empty, as "component.field" lines.
std::vector<std::string> missing_fields(const GameplayChecks& checks);
// Buttons whose operation is not registered, as "button -> operation" lines.
std::vector<std::string> unknown_operations(const GameplayChecks& checks, const engine::OperationRegistry& ops);

}  // namespace scenes::city_play
