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

void register_frontend_operations(engine::OperationRegistry& ops) {
    // car selection
    ops.add("PlayerSelectionController.Next", &PlayerSelectionController::Next);
    ops.add("PlayerSelectionController.Prev", &PlayerSelectionController::Prev);
    ops.add("PlayerSelectionController.PurchaseTruck", &PlayerSelectionController::PurchaseTruck);
    // garage
    ops.add("Set_Color.SetTextureForCurrentCar", &Set_Color::SetTextureForCurrentCar);
    ops.add("Set_Color.SetCurrentCarIndex", &Set_Color::SetCurrentCarIndex);
    ops.add("Set_player_texture.SetTextureForCurrentCar", &Set_player_texture::SetTextureForCurrentCar);
    ops.add("Set_player_texture.SetCurrentCarIndex", &Set_player_texture::SetCurrentCarIndex);
    ops.add("Set_player_texture.show_next_model", &Set_player_texture::show_next_model);
    ops.add("Set_Wheels.SetTyresForCurrentCar", &Set_Wheels::SetTyresForCurrentCar);
    ops.add("Set_Wheels.SetCurrentCarIndex", &Set_Wheels::SetCurrentCarIndex);
    ops.add("Set_Spoiler.SetSpoilerForCurrentCar", &Set_Spoiler::SetSpoilerForCurrentCar);
    // profile
    ops.add("Profile_Select.Creats", &Profile_Select::Creats);
    ops.add("Profile_Select.Age_Save", &Profile_Select::Age_Save);
    ops.add("Profile_Select.Profile_Avayar_Change", &Profile_Select::Profile_Avayar_Change);
    ops.add("Profile_Select.Flag_Change", &Profile_Select::Flag_Change);
    ops.add("Profile_Select.save", &Profile_Select::save);
    // main menu and its audio
    ops.add("MenuController.LoadMenu", &MenuController::LoadMenu);
    ops.add("MenuController.LoadModes", &MenuController::LoadModes);
    ops.add("MenuController.LoadExit", &MenuController::LoadExit);
    ops.add("MenuController.LoadSettings", &MenuController::LoadSettings);
    ops.add("MenuController.LoadPlayers", &MenuController::LoadPlayers);
    ops.add("MenuController.player_costomization", &MenuController::player_costomization);
    ops.add("MenuController.scene_change", &MenuController::scene_change);
    ops.add("MenuController.daily_reward_scene_change", &MenuController::daily_reward_scene_change);
    ops.add("MenuController.cuztomization_save_ad", &MenuController::cuztomization_save_ad);
    ops.add("MenuController.CurrentModeGameObject", &MenuController::CurrentModeGameObject);
    ops.add("MenuController.ChangeControl", &MenuController::ChangeControl);
    ops.add("MenuController.Exit", &MenuController::Exit);
    ops.add("MenuController.RateUs", &MenuController::RateUs);
    ops.add("MenuController.ask_for_rating", &MenuController::ask_for_rating);
    ops.add("MenuController.Privacy", &MenuController::Privacy);
    ops.add("MenuController.MoreGames", &MenuController::MoreGames);
    ops.add("MenuController.Crosspromo", &MenuController::Crosspromo);
    ops.add("MenuController.Crosspromo_mainmenu", &MenuController::Crosspromo_mainmenu);
    ops.add("SoundController.MusicOn", &SoundController::MusicOn);
    ops.add("SoundController.MusicOff", &SoundController::MusicOff);
    ops.add("SoundController.SoundOn", &SoundController::SoundOn);
    ops.add("SoundController.SoundOff", &SoundController::SoundOff);
    ops.add("SoundController.PlayClick", &SoundController::PlayClick);
    // the free-coins offer and the ad test panel's way in
    ops.add("FreeCoinsOffer.watch_video", &FreeCoinsOffer::watch_video);
    ops.add("AdTestPanelSwitch.open_panel", &AdTestPanelSwitch::open_panel);
    ops.add("AdTestPanelSwitch.close_panel", &AdTestPanelSwitch::close_panel);
}
