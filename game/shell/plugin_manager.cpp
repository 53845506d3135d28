/*
 * Asks the engine to keep this object as soon as it exists.
 */
#include "game/shell/plugin_manager.h"

#include "engine/core/engine.h"

void PluginManager::on_create() { engine().keep_across_loads(object()); }
