/*
 * Runs the main menu through operations that buttons and other front-end components call. The Load
 * operations and player_costomization share switch_panels, which sets the panels and then passes
 * the camera aim on to aim_garage_camera. The coin balance lives in the preferences and
 * UpdateCoins only copies it to the labels, so code that changes the balance has to call it
 * afterwards. Outside pages are all opened through open_link.
 */
#include "game/frontend/menu_controller.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "game/frontend/control_choice.h"
#include "game/frontend/garage_camera_orbit.h"
#include "game/frontend/player_selection_controller.h"
#include "game/services/in_app_review.h"
#include "game/shell/facade_requests.h"
#include "game/shell/object_switch.h"
#include "game/common/pref_keys.h"
#include "game/shell/scene_table.h"
#include "kits/vehicle/driving_controls.h"

namespace keys = game::keys;
using shell::hide;
using shell::show;

engine::Ref<MenuController> MenuController::_instance;
bool                        MenuController::daily_reward = false;
engine::AppStatic           MenuController::reset_statics_{[] {
    MenuController::_instance    = {};
    MenuController::daily_reward = false;
}};

// Searches whenever the cached reference tests empty, so a failed search is tried again on the
// next call. The result is empty when no engine is running or no menu is found, and callers have
// to test it.
engine::Ref<MenuController> MenuController::Instance() {
    if (!_instance)
        if (auto* e = engine::Engine::current_or_null()) _instance = e->find_first<MenuController>();
    return _instance;
}

// --- start

void MenuController::on_start() {
    engine().device().display_sleep_timeout = -1;
    auto& store = engine::prefs();
    // The balance is set here, not added to. Moving kGamePlayFirstTime on to kWelcome in the same
    // step keeps a later menu start from resetting the player's coins to kFirstRunMoney.
    if (store.get_int(keys::kGamePlayFirstTime) == keys::first_time::kNeverShownMenu) {
        store.set_int(keys::kUserMoney, keys::kFirstRunMoney);
        store.set_int(keys::kGamePlayFirstTime, keys::first_time::kWelcome);
    }
    // 1 is the value Profile_Select::save stores. Without it only the profile panel and the main
    // menu are touched, and the garage camera keeps the target it has.
    if (store.get_int(keys::kProfile) == 1) {
        hide(profilepanel);
        LoadMenu();
    } else {
        show(profilepanel);
        hide(MainMenuPanel);
    }
    // Comes after the first-run grant, so the labels already show the granted coins.
    UpdateCoins();
    shell::show_banner(0);
    shell::show_banner(1);
    shell::hide_banner(2);
}

// --- panels: every switch sets all seven objects, then aims the garage camera

void MenuController::LoadMenu() { switch_panels({true, false, false, false, false, false, false, CameraAim::first_car}); }
// The seven flags follow the field order of PanelSwitch: main_menu, exit, settings, modes,
// players, customization, gangster. Here only the second is true, so ExitPanel shows and the other
// six are hidden.
void MenuController::LoadExit() { switch_panels({false, true, false, false, false, false, false, CameraAim::unchanged}); }
void MenuController::LoadSettings() { switch_panels({false, false, true, false, false, false, false, CameraAim::unchanged}); }
void MenuController::LoadModes() { switch_panels({false, false, false, true, false, false, false, CameraAim::first_car}); }
void MenuController::LoadPlayers() { switch_panels({false, false, false, false, true, false, false, CameraAim::first_car}); }
void MenuController::player_costomization() {
    switch_panels({false, false, false, false, false, true, true, CameraAim::camera_pos});
}

// Hidden objects are set as explicitly as shown ones, so the result does not depend on which panel
// was open before. profilepanel and loading are not part of the switch and keep their state.
void MenuController::switch_panels(const PanelSwitch& panels) {
    shell::set_shown(MainMenuPanel, panels.main_menu);
    shell::set_shown(ExitPanel, panels.exit);
    shell::set_shown(SettingsPanel, panels.settings);
    shell::set_shown(ModesPanel, panels.modes);
    shell::set_shown(PlayersPanel, panels.players);
    shell::set_shown(player_customization, panels.customization);
    shell::set_shown(gangster, panels.gangster);
    aim_garage_camera(panels.aim);
}

void MenuController::aim_garage_camera(CameraAim aim) {
    if (aim == CameraAim::unchanged) return;
    GarageCameraOrbit* orbit = cameraa ? cameraa->get<GarageCameraOrbit>() : nullptr;
    if (!orbit) {
        engine::log_error("MenuController: cameraa is not set or has no GarageCameraOrbit; the camera keeps its aim");
        return;
    }
    if (aim == CameraAim::camera_pos) {
        // An empty camera_pos is passed on too; the orbit skips its update while it has no target,
        // so the camera then stands still.
        orbit->target = camera_pos;
        return;
    }
    auto selection = PlayerSelectionController::Instance;
    if (!selection || selection->players.empty()) {
        engine::log_error("MenuController: no car model to aim the garage camera at");
        return;
    }
    // The target is entry 0 whichever car is on show, so browsing with Next and Prev does not
    // change it.
    orbit->target = selection->players[0];
}

// --- coins

void MenuController::UpdateCoins() {
    for (int i = 0; i < kCoinLabels; ++i) {
        // A list that is too short gives an empty reference, so missing and unset labels take the
        // same error path. With two labels in the list, 0 and 1 are written and 2 is logged.
        const auto label = std::size_t(i) < UserMoney.size() ? UserMoney[std::size_t(i)] : engine::Ref<engine::Text>{};
        if (!label) {
            engine::log_error("MenuController: coin label " + std::to_string(i) + " is not set");
            continue;
        }
        label->text = std::to_string(engine::prefs().get_int(keys::kUserMoney));
    }
}

// --- play, daily reward, ads

void MenuController::scene_change() {
    hide(ModesPanel);
    show(loading);
    if (!_loading) {
        engine::log_error("MenuController: the loading screen is not set; the city is loaded directly");
        engine().load_scene(game::scene_table::kGameplay.name);
        return;
    }
    _loading->Scene(std::string(game::scene_table::kGameplay.name));
}

// The flag is static so that it outlasts this menu, and it is set before the load because the
// loading scene reads it.
void MenuController::daily_reward_scene_change() {
    daily_reward = true;
    engine().load_scene(game::scene_table::kLoading.name);
}

void MenuController::cuztomization_save_ad() { shell::show_interstitial(); }

void MenuController::CurrentModeGameObject(engine::SceneObject* mode) {
    if (!mode) {
        engine::log_error("MenuController.CurrentModeGameObject: no object given");
        return;
    }
    mode->set_active(false);
}

// 0 touch-screen buttons, 1 tilt, 2 steering wheel, 3 joystick; anything else changes nothing.
// The choice is kept, so that the city, which applies the stored one, drives with it too.
void MenuController::ChangeControl(int ControlIndex) {
    const auto stored = frontend::stored_control(ControlIndex);
    if (!stored) return;
    kits::vehicle::DrivingControls::set_control_type(ControlIndex);
    // The stored value is the one stored_control returned, whereas the driving kit gets the menu's
    // own index; the two must not be swapped.
    engine::prefs().set_int(game::keys::kMobileControl, *stored);
    engine::prefs().flush();
}

// --- leaving the app

void MenuController::Exit() { engine().quit(); }
void MenuController::RateUs() { open_link(links.store_page); }
// When show_dialog returns true, the store page is left to the callback; otherwise control falls
// through to RateUs. The callback captures a reference and tests it instead of using the bare
// pointer, since the menu may be gone when the player answers.
void MenuController::ask_for_rating() {
    engine::Ref<MenuController> self(this);
    if (InAppReview::Instance && InAppReview::Instance->show_dialog([self] {
            if (self) self->RateUs();
        }))
        return;
    RateUs();
}
void MenuController::Privacy() { open_link(links.privacy_page); }
void MenuController::MoreGames() { open_link(links.developer_page); }
void MenuController::Crosspromo() { open_link(links.sibling_game); }
void MenuController::Crosspromo_mainmenu() { open_link(links.second_sibling_game); }

// Links are settings; anything but an https address is refused rather than handed to the system.
void MenuController::open_link(const std::string& url) {
    if (!url.starts_with("https://")) {
        engine::log_error("MenuController: refused to open '" + url + "': only https links are opened");
        return;
    }
    engine().links().open(url);
}
