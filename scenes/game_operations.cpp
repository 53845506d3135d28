/*
 * Passes one registry through the registration functions of six subsystems in turn. It names no
 * operation itself, so a new operation belongs in its subsystem, and only a new subsystem needs a
 * call here.
 */
#include "scenes/game_operations.h"

#include "engine/core/operations.h"
#include "game/ads/ads_operations.h"
#include "game/city/gameplay/gameplay_operations.h"
#include "game/city/life/city_life_operations.h"
#include "game/frontend/frontend_operations.h"
#include "game/services/services_operations.h"
#include "game/shell/shell_operations.h"

namespace scenes {

void register_game_operations(engine::OperationRegistry& ops) {
    register_shell_operations(ops);
    register_frontend_operations(ops);
    register_ads_operations(ops);
    register_gameplay_operations(ops);
    register_city_life_operations(ops);
    register_services_operations(ops);
}

}  // namespace scenes
