#pragma once
// The player's on-foot side of the city: the body "Gangster" (tag "Player"; child 0 carries the
// weapon, children 1-10 the skinned figure; health, the zone handler, the riding action, a minimap
// camera and the traffic takeover), the on-foot rig "jutps" with its third-person camera, and the
// takeover's buttons and templates.
#include "scenes/gameplay/gameplay_assembly.h"

namespace scenes::city_play {

inline constexpr float kPlayerHealth = 3000;  // above the health button's 1500, below 1500 after a hard fight

// The skin materials the figure shares with the menu's first character model (entries 0 and 1).
std::shared_ptr<engine::Material> character_skin_material(int entry);

// Builds the body at the player's spawn, the rig and the takeover; fills the controller's
// `Gangster`, `jutps` and `activeplayer[0]`.
void build_player_body(Assembly& a);
// Connects the takeover to the driving camera, controls and its buttons (made later).
void connect_takeover(Assembly& a, SceneObject& enter_button, SceneObject& exit_button);

}  // namespace scenes::city_play
