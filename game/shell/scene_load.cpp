/*
 * Requests the splash scene by build index from the start step.
 */
#include "game/shell/scene_load.h"

#include "engine/core/engine.h"
#include "game/shell/scene_table.h"

void SceneLoad::on_start() { engine().load_scene(game::scene_table::kSplash.index); }
