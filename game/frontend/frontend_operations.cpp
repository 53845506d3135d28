/*
 * Hands the operation registry a text name and a member-function pointer for every front-end
 * method that scene data may call. Types with several operations are added as one table under
 * their type name, while a lone operation is added by its full dotted name. Nothing is called here
 * and no component has to exist yet. FreeCoinsOffer::grant_coins is left out on purpose of its
 * role as the ad's reward, so only watch_video can be reached through these names.
 */
#include "game/frontend/frontend_operations.h"

#include "engine/core/operations.h"
#include "game/frontend/ad_test_panel_switch.h"
#include "game/frontend/free_coins_offer.h"
#include "game/frontend/player_selection_controller.h"
#include "game/frontend/profile_select.h"
#include "game/frontend/set_color.h"
#include "game/frontend/set_player_texture.h"
#include "game/frontend/set_spoiler.h"
#include "game/frontend/set_wheels.h"
#include "game/frontend/menu_controller.h"
#include "game/frontend/sound_controller.h"

// The texts are keys and do not follow the C++ names: a method can be renamed freely as long as
// its text stays, but a changed text no longer matches the scene entries that still use the old
// one. Odd spellings such as "Creats" therefore have to stay as they are.
void register_frontend_operations(engine::OperationRegistry& ops) {
    // car selection
    ops.add_table<PlayerSelectionController>("PlayerSelectionController", {
        {"Next", &PlayerSelectionController::Next}, {"Prev", &PlayerSelectionController::Prev},
        {"PurchaseTruck", &PlayerSelectionController::PurchaseTruck},
    });
    // garage
    ops.add_table<Set_Color>("Set_Color", {
        {"SetTextureForCurrentCar", &Set_Color::SetTextureForCurrentCar},
        {"SetCurrentCarIndex", &Set_Color::SetCurrentCarIndex},
    });
    // SetTextureForCurrentCar and SetCurrentCarIndex also occur in the Set_Color table; the type
    // name given with each table is what keeps the two apart.
    ops.add_table<Set_player_texture>("Set_player_texture", {
        {"SetTextureForCurrentCar", &Set_player_texture::SetTextureForCurrentCar},
        {"SetCurrentCarIndex", &Set_player_texture::SetCurrentCarIndex},
        {"show_next_model", &Set_player_texture::show_next_model},
    });
    ops.add_table<Set_Wheels>("Set_Wheels", {
        {"SetTyresForCurrentCar", &Set_Wheels::SetTyresForCurrentCar},
        {"SetCurrentCarIndex", &Set_Wheels::SetCurrentCarIndex},
    });
    // This form takes no separate type name, so the prefix and the dot must be written out by
    // hand.
    ops.add("Set_Spoiler.SetSpoilerForCurrentCar", &Set_Spoiler::SetSpoilerForCurrentCar);
    // profile
    ops.add_table<Profile_Select>("Profile_Select", {
        {"Creats", &Profile_Select::Creats}, {"Age_Save", &Profile_Select::Age_Save},
        {"Profile_Avayar_Change", &Profile_Select::Profile_Avayar_Change},
        {"Flag_Change", &Profile_Select::Flag_Change}, {"save", &Profile_Select::save},
    });
    // main menu and its audio
    ops.add_table<MenuController>("MenuController", {
        {"LoadMenu", &MenuController::LoadMenu}, {"LoadModes", &MenuController::LoadModes},
        {"LoadExit", &MenuController::LoadExit}, {"LoadSettings", &MenuController::LoadSettings},
        {"LoadPlayers", &MenuController::LoadPlayers}, {"player_costomization", &MenuController::player_costomization},
        {"scene_change", &MenuController::scene_change},
        {"daily_reward_scene_change", &MenuController::daily_reward_scene_change},
        {"cuztomization_save_ad", &MenuController::cuztomization_save_ad},
        {"CurrentModeGameObject", &MenuController::CurrentModeGameObject},
        {"ChangeControl", &MenuController::ChangeControl}, {"Exit", &MenuController::Exit},
        {"RateUs", &MenuController::RateUs}, {"ask_for_rating", &MenuController::ask_for_rating},
        {"Privacy", &MenuController::Privacy}, {"MoreGames", &MenuController::MoreGames},
        {"Crosspromo", &MenuController::Crosspromo}, {"Crosspromo_mainmenu", &MenuController::Crosspromo_mainmenu},
    });
    ops.add_table<SoundController>("SoundController", {
        {"MusicOn", &SoundController::MusicOn}, {"MusicOff", &SoundController::MusicOff},
        {"SoundOn", &SoundController::SoundOn}, {"SoundOff", &SoundController::SoundOff},
        {"PlayClick", &SoundController::PlayClick},
    });
    // the free-coins offer and the ad test panel's way in
    ops.add("FreeCoinsOffer.watch_video", &FreeCoinsOffer::watch_video);
    ops.add_table<AdTestPanelSwitch>("AdTestPanelSwitch", {
        {"open_panel", &AdTestPanelSwitch::open_panel}, {"close_panel", &AdTestPanelSwitch::close_panel},
    });
}
