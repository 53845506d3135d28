/*
 * Asks the engine, in the start step, to keep this component's object when scenes change.
 */
#include "game/shell/dont_destroy_on_load.h"

#include "engine/core/engine.h"

void DontDestroyOnLoad::on_start() { engine().keep_across_loads(object()); }
