#pragma once
// The city's life on top of the static world: the population manager with the pedestrian
// templates (the city's figures plus the game's pedestrian reactions) and the walking paths, the
// looping neon signs, the turning sky, and the parked car that a playable one replaces.
#include "scenes/gameplay/gameplay_assembly.h"

namespace scenes::city_play {

// A city pedestrian template with the game's reactions (PersonAI) added.
engine::Engine::Template with_person_ai(engine::Engine::Template figure, int obstacle_layer);
// The playable car that replaces the parked one: a standing car tagged for the takeover.
engine::Engine::Template playable_parked_car();

void build_population(Assembly& a);
void build_world_helpers(Assembly& a);

}  // namespace scenes::city_play
