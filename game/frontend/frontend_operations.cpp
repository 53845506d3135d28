#include "game/frontend/frontend_operations.h"

#include "engine/core/operations.h"
#include "game/frontend/set_color.h"
#include "game/frontend/set_player_texture.h"
#include "game/frontend/set_spoiler.h"
#include "game/frontend/set_wheels.h"

void register_frontend_operations(engine::OperationRegistry& ops) {
    // garage
    ops.add("Set_Color.SetTextureForCurrentCar", &Set_Color::SetTextureForCurrentCar);
    ops.add("Set_Color.SetCurrentCarIndex", &Set_Color::SetCurrentCarIndex);
    ops.add("Set_player_texture.SetTextureForCurrentCar", &Set_player_texture::SetTextureForCurrentCar);
    ops.add("Set_player_texture.SetCurrentCarIndex", &Set_player_texture::SetCurrentCarIndex);
    ops.add("Set_Wheels.SetTyresForCurrentCar", &Set_Wheels::SetTyresForCurrentCar);
    ops.add("Set_Wheels.SetCurrentCarIndex", &Set_Wheels::SetCurrentCarIndex);
    ops.add("Set_Spoiler.SetSpoilerForCurrentCar", &Set_Spoiler::SetSpoilerForCurrentCar);
}
