/*
 * Builds the table through which the city controller's methods can be called by a text name. Each
 * row pairs a string with a pointer to a gameplay member function, and add_table files the rows
 * together under "gameplay". None of the methods is called here. Routines such as levels1 have no
 * row; they are reached through plain methods such as acpect1, which start them.
 */
#include "game/city/gameplay/gameplay_operations.h"

#include "engine/core/operations.h"
#include "game/city/gameplay/gameplay.h"

// The strings are what callers match on, so spellings such as "helecpter_enter",
// "isKinematic_dealy" and "countiune_level" must stay as they are. Renaming a method without its
// pointer here fails to compile, but a changed string compiles and leaves callers of the old name
// without a match. A new operation needs its own row.
void register_gameplay_operations(engine::OperationRegistry& ops) {
    // scene controller
    ops.add_table<gameplay>("gameplay", {
        {"ShowAd", &gameplay::ShowAd}, {"btn_sound", &gameplay::btn_sound}, {"horn_sound", &gameplay::horn_sound},
        {"MusicOn", &gameplay::MusicOn}, {"MusicOff", &gameplay::MusicOff}, {"SoundOn", &gameplay::SoundOn},
        {"SoundOff", &gameplay::SoundOff}, {"SteeringControls", &gameplay::SteeringControls},
        {"Arrowcontrols", &gameplay::Arrowcontrols}, {"pause", &gameplay::pause}, {"resume", &gameplay::resume},
        {"Restart", &gameplay::Restart}, {"home", &gameplay::home},
        // vehicle choices
        {"car_1", &gameplay::car_1}, {"car_2", &gameplay::car_2}, {"car_3", &gameplay::car_3},
        {"car_4", &gameplay::car_4}, {"bikee", &gameplay::bikee}, {"cyclee", &gameplay::cyclee},
        {"helicopter", &gameplay::helicopter}, {"isKinematic_dealy", &gameplay::isKinematic_dealy},
        // boarding
        {"car_enter", &gameplay::car_enter}, {"car_exit", &gameplay::car_exit},
        {"helecpter_enter", &gameplay::helecpter_enter}, {"helecpter_exit", &gameplay::helecpter_exit},
        {"repairplayer", &gameplay::repairplayer}, {"ju_health", &gameplay::ju_health},
        {"welcome_note", &gameplay::welcome_note},
        // missions
        {"mission_map_1", &gameplay::mission_map_1}, {"mission_map_2", &gameplay::mission_map_2},
        {"mission_map_3", &gameplay::mission_map_3}, {"mission_map_4", &gameplay::mission_map_4},
        {"mission_map_5", &gameplay::mission_map_5}, {"mission_map_exit", &gameplay::mission_map_exit},
        {"acpect1", &gameplay::acpect1}, {"acpect2", &gameplay::acpect2}, {"acpect3", &gameplay::acpect3},
        {"acpect4", &gameplay::acpect4}, {"acpect5", &gameplay::acpect5}, {"counterenemy", &gameplay::counterenemy},
        {"counterenemy2", &gameplay::counterenemy2}, {"counterenemy3", &gameplay::counterenemy3},
        {"counterenemy4", &gameplay::counterenemy4}, {"counterenemy5", &gameplay::counterenemy5},
        {"countiune_level", &gameplay::countiune_level}, {"counterplayer", &gameplay::counterplayer},
    });
}
