#include "game/city/gameplay/gameplay_operations.h"

#include "engine/core/operations.h"
#include "game/city/gameplay/gameplay.h"

void register_gameplay_operations(engine::OperationRegistry& ops) {
    // scene controller
    ops.add("gameplay.ShowAd", &gameplay::ShowAd);
    ops.add("gameplay.btn_sound", &gameplay::btn_sound);
    ops.add("gameplay.horn_sound", &gameplay::horn_sound);
    ops.add("gameplay.MusicOn", &gameplay::MusicOn);
    ops.add("gameplay.MusicOff", &gameplay::MusicOff);
    ops.add("gameplay.SoundOn", &gameplay::SoundOn);
    ops.add("gameplay.SoundOff", &gameplay::SoundOff);
    ops.add("gameplay.SteeringControls", &gameplay::SteeringControls);
    ops.add("gameplay.Arrowcontrols", &gameplay::Arrowcontrols);
    ops.add("gameplay.pause", &gameplay::pause);
    ops.add("gameplay.resume", &gameplay::resume);
    ops.add("gameplay.Restart", &gameplay::Restart);
    ops.add("gameplay.home", &gameplay::home);
    // vehicle choices
    ops.add("gameplay.car_1", &gameplay::car_1);
    ops.add("gameplay.car_2", &gameplay::car_2);
    ops.add("gameplay.car_3", &gameplay::car_3);
    ops.add("gameplay.car_4", &gameplay::car_4);
    ops.add("gameplay.bikee", &gameplay::bikee);
    ops.add("gameplay.cyclee", &gameplay::cyclee);
    ops.add("gameplay.helicopter", &gameplay::helicopter);
    ops.add("gameplay.isKinematic_dealy", &gameplay::isKinematic_dealy);
    // boarding
    ops.add("gameplay.car_enter", &gameplay::car_enter);
    ops.add("gameplay.car_exit", &gameplay::car_exit);
    ops.add("gameplay.helecpter_enter", &gameplay::helecpter_enter);
    ops.add("gameplay.helecpter_exit", &gameplay::helecpter_exit);
    ops.add("gameplay.repairplayer", &gameplay::repairplayer);
    ops.add("gameplay.ju_health", &gameplay::ju_health);
    ops.add("gameplay.welcome_note", &gameplay::welcome_note);
    // missions
    ops.add("gameplay.mission_map_1", &gameplay::mission_map_1);
    ops.add("gameplay.mission_map_2", &gameplay::mission_map_2);
    ops.add("gameplay.mission_map_3", &gameplay::mission_map_3);
    ops.add("gameplay.mission_map_4", &gameplay::mission_map_4);
    ops.add("gameplay.mission_map_5", &gameplay::mission_map_5);
    ops.add("gameplay.mission_map_exit", &gameplay::mission_map_exit);
    ops.add("gameplay.acpect1", &gameplay::acpect1);
    ops.add("gameplay.acpect2", &gameplay::acpect2);
    ops.add("gameplay.acpect3", &gameplay::acpect3);
    ops.add("gameplay.acpect4", &gameplay::acpect4);
    ops.add("gameplay.acpect5", &gameplay::acpect5);
    ops.add("gameplay.counterenemy", &gameplay::counterenemy);
    ops.add("gameplay.counterenemy2", &gameplay::counterenemy2);
    ops.add("gameplay.counterenemy3", &gameplay::counterenemy3);
    ops.add("gameplay.counterenemy4", &gameplay::counterenemy4);
    ops.add("gameplay.counterenemy5", &gameplay::counterenemy5);
    ops.add("gameplay.countiune_level", &gameplay::countiune_level);
    ops.add("gameplay.counterplayer", &gameplay::counterplayer);
}
