#pragma once
// The main menu: switches its panels (one shown at a time) and aims the garage camera at what
// the panel shows, grants the first-run coins, opens on the profile panel until a profile was
// saved, shows the coin balance, starts the city through the loading screen, sends the player to
// the daily-reward panel, sets the driving kit's control type, quits and opens the outside links.
#include <string>
#include <vector>

#include "engine/core/app_statics.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/shell/loading.h"

class MenuController : public engine::Component {
public:
    // The five outside links; the scene may set others. Only https addresses are opened.
    struct OutsideLinks {
        std::string store_page         = "https://play.google.com/store/apps/details?id=com.streetline.city";
        std::string privacy_page       = "https://streetline.example.com/privacy";
        std::string developer_page     = "https://play.google.com/store/apps/developer?id=Streetline+Games";
        std::string sibling_game       = "https://play.google.com/store/apps/details?id=com.streetline.highway";
        std::string second_sibling_game = "https://play.google.com/store/apps/details?id=com.streetline.harbour";
    };

private:
    static engine::Ref<MenuController> _instance;        // cache behind Instance()
    static engine::AppStatic           reset_statics_;   // empties the cache and the flag for each run
public:
    engine::Ref<engine::SceneObject>              MainMenuPanel;
    engine::Ref<engine::SceneObject>              ExitPanel;
    engine::Ref<engine::SceneObject>              SettingsPanel;
    engine::Ref<engine::SceneObject>              ModesPanel;            // hidden when play starts
    engine::Ref<engine::SceneObject>              player_customization;  // shown with `gangster`
    engine::Ref<engine::SceneObject>              PlayersPanel;          // the car selection
    engine::Ref<engine::SceneObject>              gangster;              // the on-foot model of the menu
    engine::Ref<engine::SceneObject>              profilepanel;
    std::vector<engine::Ref<engine::Text>>        UserMoney;             // coin labels; 0, 1 and 2 are written
    engine::Ref<engine::SceneObject>              loading;               // the loading screen's panel
    engine::Ref<Loading>                          _loading;              // the loading screen
    static bool                                   daily_reward;          // set by the daily-reward button; read by "Loading"
    engine::Ref<engine::SceneObject>              cameraa;               // the garage camera with its orbit
    engine::Ref<engine::SceneObject>              camera_pos;            // orbited while the customisation shows
    OutsideLinks                                  links;

    static constexpr int kCoinLabels = 3;

    // The one menu among the loaded scenes, found on first use and cached.
    static engine::Ref<MenuController> Instance();

    void on_start() override;

    // Panel switches.
    void LoadMenu();
    void LoadModes();
    void LoadExit();
    void LoadSettings();
    void LoadPlayers();
    void player_costomization();

    void UpdateCoins();
    void scene_change();
    void daily_reward_scene_change();
    void cuztomization_save_ad();
    void CurrentModeGameObject(engine::SceneObject* mode);
    void ChangeControl(int ControlIndex);
    void Exit();
    void RateUs();
    // The "Rate us" button: the review dialog first; the store page follows a good rating (at
    // once when the run has no review dialog).
    void ask_for_rating();
    void Privacy();
    void MoreGames();
    void Crosspromo();
    void Crosspromo_mainmenu();

private:
    enum class CameraAim { unchanged, first_car, camera_pos };
    struct PanelSwitch {
        bool      main_menu, exit, settings, modes, players, customization, gangster;
        CameraAim aim;
    };
    void switch_panels(const PanelSwitch& panels);
    void aim_garage_camera(CameraAim aim);
    void open_link(const std::string& url);
};
