/*
 * Collects the player's profile and stores it piece by piece. Name, age, avatar and flag are each
 * written and flushed by their own operation, so save does not write them again. It opens the main
 * menu and sets kProfile, which makes MenuController::on_start skip the profile panel from then
 * on.
 */
#include "game/frontend/profile_select.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/store/preferences.h"
#include "game/frontend/menu_controller.h"
#include "game/frontend/shown_model.h"
#include "game/common/pref_keys.h"

engine::Ref<Profile_Select> Profile_Select::_instance;
engine::AppStatic           Profile_Select::reset_instance_{[] { _instance = {}; }};

namespace {
constexpr int kProfileSaved = 1;
}  // namespace

engine::Ref<Profile_Select> Profile_Select::Instance() {
    if (!_instance) _instance = engine::Engine::current().find_first<Profile_Select>();
    return _instance;
}

void Profile_Select::Creats() { store_text(game::keys::kPlayerName, placeholder_Name); }

void Profile_Select::Age_Save() { store_text(game::keys::kAge, placeholder_Age); }

void Profile_Select::Profile_Avayar_Change(int avtar) {
    engine::prefs().set_int(game::keys::kProfilePic, avtar);
    engine::prefs().flush();
    mark_picked(buttons_Avatar, avtar);
    make_clickable(Slelect_button_Avatar);
}

void Profile_Select::Flag_Change(int flagss) {
    engine::prefs().set_int(game::keys::kFlagPic, flagss);
    engine::prefs().flush();
    mark_picked(buttons_Flag, flagss);
    make_clickable(Slelect_button_flag);
}

// Shows MainMenuPanel directly instead of calling LoadMenu, so the menu's other panels and the
// garage camera's target are left alone.
void Profile_Select::save() {
    if (auto menu = MenuController::Instance()) {
        menu->cuztomization_save_ad();
        frontend::set_shown(menu->MainMenuPanel, true);
        frontend::set_shown(menu->profilepanel, false);
    } else {
        engine::log_error("Profile_Select: no main menu to open; the profile is stored all the same");
    }
    engine::prefs().set_int(game::keys::kProfile, kProfileSaved);
    engine::prefs().flush();
}

// The first child of each button serves as its mark. Every mark is set, not just the new one, so
// the previous pick is cleared; an index outside the list, such as -1, clears them all.
void Profile_Select::mark_picked(const std::vector<engine::Ref<engine::Button>>& buttons, int picked) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        if (!buttons[i]) continue;
        engine::SceneObject& button = buttons[i]->object();
        if (button.child_count() == 0) {
            engine::log_error("Profile_Select: button " + button.name + " has no mark as its first child");
            continue;
        }
        button.child(0).set_active(i == picked);
    }
}

void Profile_Select::make_clickable(const engine::Ref<engine::Button>& button) {
    if (button) button->interactable = true;
}

// An empty text is stored like any other and replaces the earlier value; only an unset entry
// leaves the stored one in place.
void Profile_Select::store_text(std::string_view key, const engine::Ref<engine::Text>& entry) {
    if (!entry) {
        engine::log_error("Profile_Select: the entry for \"" + std::string(key) + "\" has no text; set it in the scene");
        return;
    }
    engine::prefs().set_string(key, entry->text);
    engine::prefs().flush();
}
