// The main menu: its start on a first and a later visit, the panel table with the garage camera's
// aim, the coin labels, play and daily-reward moves, the control type and the outside links; the
// rating asked before the store page, free coins for a video and the way into the ad test panel.
#include <climits>
#include <string>
#include <vector>

#include "engine/store/preferences.h"
#include "engine/ui/image.h"
#include "game/ads/ads_controller.h"
#include "game/frontend/ad_test_panel_switch.h"
#include "game/frontend/free_coins_offer.h"
#include "game/frontend/garage_camera_orbit.h"
#include "game/frontend/menu_controller.h"
#include "game/frontend/player_selection_controller.h"
#include "game/common/pref_keys.h"
#include "game/services/in_app_review.h"
#include "kits/vehicle/driving_controls.h"
#include "tests/game_shell/shell_fixture.h"

namespace {

namespace keys = game::keys;
using engine::Ref;
using engine::SceneObject;

// build() must run before a test uses the menu or orbit. It points orbit at the camera of the
// newest scene, so after a second build() the earlier camera can no longer be reached through it.
class MenuTest : public shell_tests::ShellTest {
protected:
    MenuTest() : ads(engine()) {}

    // One menu scene: seven panels, the profile panel, three coin labels, the loading screen,
    // the garage camera and its point, and a car selection with two models (not started).
    MenuController& build(int labels = 3) {
        // The scope stays open until build() returns, so the whole scene is wired together before
        // the test runs its first frame.
        engine::Engine::BuildScope scope(engine());
        auto& m                = make("menu").add<MenuController>();
        m.MainMenuPanel        = panel("main menu", true);
        m.ExitPanel            = panel("exit");
        m.SettingsPanel        = panel("settings");
        m.ModesPanel           = panel("modes");
        m.player_customization = panel("customisation");
        m.PlayersPanel         = panel("players");
        m.gangster             = panel("gangster");
        m.profilepanel         = panel("profile");
        // Labels are numbered from 0, so build(2) leaves out label 2, the index the missing-label
        // test looks for in the log.
        for (int i = 0; i < labels; ++i) m.UserMoney.push_back(make("coins" + std::to_string(i)).add<engine::Text>());
        m.loading                    = panel("loading");
        auto& screen                 = make("loading screen").add<Loading>();
        screen.loadingScreen         = panel("loading screen panel");
        screen.loadingSlider         = make("bar").add<engine::Image>();
        m._loading                   = screen;
        m.cameraa                    = panel("garage camera", true);
        orbit                        = &m.cameraa->add<GarageCameraOrbit>();
        m.camera_pos                 = panel("camera point", true);
        SceneObject& selection_owner = make("selection");
        selection_owner.set_active(false);  // the selection itself is not under test here
        auto& selection                      = selection_owner.add<PlayerSelectionController>();
        selection.players                    = {panel("car0", true), panel("car1")};
        // The static reference is set by hand, since the selection sits on an inactive object and
        // is not started. Each build() replaces it, which keeps car0() on the cars of the newest
        // scene.
        PlayerSelectionController::Instance  = selection;
        return m;
    }
    // The order of these flags is the order of the expected rows in the tests, and it differs from
    // the order in build(): players come before the customisation panel. The profile panel is not
    // among them and has to be checked on its own.
    std::vector<bool> panels(const MenuController& m) const {
        return {shown(m.MainMenuPanel), shown(m.ExitPanel),    shown(m.SettingsPanel),       shown(m.ModesPanel),
                shown(m.PlayersPanel),  shown(m.player_customization), shown(m.gangster)};
    }
    std::vector<std::string> coin_labels(const MenuController& m) const {
        std::vector<std::string> out;
        for (const auto& label : m.UserMoney) out.push_back(label->text);
        return out;
    }
    // Needs at least one car in the list, so it must not be called once a test has cleared the
    // players.
    SceneObject* car0() const { return PlayerSelectionController::Instance->players[0].get(); }

    shell_tests::AdWatch ads;
    GarageCameraOrbit*   orbit = nullptr;
};

using Flags  = std::vector<bool>;
using Labels = std::vector<std::string>;

TEST_F(MenuTest, FirstVisitGrantsCoinsOnceAndOpensOnTheProfile) {
    // Banner 2 is switched on beforehand, so finding it off later shows that the menu's start hid
    // it rather than that it was never on.
    ads.set_banner_shown(2, true);
    MenuController& menu = build();
    run_frames(1);
    auto& store = engine::prefs();
    EXPECT_EQ(store.get_int(keys::kUserMoney), 1500);
    EXPECT_EQ(store.get_int(keys::kGamePlayFirstTime), 1);
    EXPECT_TRUE(shown(menu.profilepanel));
    EXPECT_FALSE(shown(menu.MainMenuPanel));
    // build() gives the orbit no target, so a null here means that opening on the profile set no
    // aim.
    EXPECT_EQ(orbit->target.get(), nullptr) << "the camera's aim stays unchanged";
    EXPECT_EQ(coin_labels(menu), (Labels{"1500", "1500", "1500"}));
    EXPECT_EQ(engine().device().display_sleep_timeout, -1);
    EXPECT_TRUE(ads.banner_shown(0));
    EXPECT_TRUE(ads.banner_shown(1));
    EXPECT_FALSE(ads.banner_shown(2));

    // A later visit in the same run, with some coins spent and the profile saved.
    store.set_int(keys::kUserMoney, 700);
    // A saved profile makes the start open the main menu instead of the profile panel. The
    // first-time mark is still 1 from the earlier visit, which is what holds back a second grant.
    store.set_int(keys::kProfile, 1);
    engine().load_scene("MainMenu");
    // This frame lets the scene change go through before the second menu is built.
    run_frames(1);
    MenuController& again = build();
    run_frames(1);
    EXPECT_EQ(store.get_int(keys::kUserMoney), 700) << "no second grant";
    EXPECT_EQ(coin_labels(again), (Labels{"700", "700", "700"}));
    EXPECT_FALSE(shown(again.profilepanel));
    EXPECT_EQ(panels(again), (Flags{true, false, false, false, false, false, false}));
    // orbit and car0() now both belong to the second scene, so this also shows that the new menu
    // aims the new camera.
    EXPECT_EQ(orbit->target.get(), car0());
}

TEST_F(MenuTest, PanelSwitchesSetAllSevenObjectsAndAimTheCamera) {
    MenuController& menu = build();
    run_frames(1);
    // A target that no menu method knows. If it is still set after a call, that call left the aim
    // alone.
    SceneObject& elsewhere = make("elsewhere");
    enum class Aim { unchanged, first_car, camera_pos };
    struct Case {
        const char* op;
        void (MenuController::*run)();
        Flags       shown;
        Aim         aim;
    };
    // The customisation row is the one with two objects on, because the gangster object is shown
    // along with its panel. Leaving the exit and settings panels without an aim of their own keeps
    // the camera where it was.
    const Case cases[] = {
        {"LoadMenu", &MenuController::LoadMenu, {true, false, false, false, false, false, false}, Aim::first_car},
        {"LoadExit", &MenuController::LoadExit, {false, true, false, false, false, false, false}, Aim::unchanged},
        {"LoadSettings", &MenuController::LoadSettings, {false, false, true, false, false, false, false}, Aim::unchanged},
        {"LoadModes", &MenuController::LoadModes, {false, false, false, true, false, false, false}, Aim::first_car},
        {"LoadPlayers", &MenuController::LoadPlayers, {false, false, false, false, true, false, false}, Aim::first_car},
        {"player_costomization", &MenuController::player_costomization,
         {false, false, false, false, false, true, true}, Aim::camera_pos},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        // The flip keeps a method from passing by leaving objects as they were. LoadMenu, for
        // example, ends with the main menu on and six objects off. The flip reverses that, so
        // LoadExit has to hide five objects to reach its row.
        for (const auto& p : {menu.MainMenuPanel, menu.ExitPanel, menu.SettingsPanel, menu.ModesPanel,
                              menu.PlayersPanel, menu.player_customization, menu.gangster})
            p->set_active(!p->active_self());  // every object starts opposite to something
        // Set again for each case, or the aim left by the previous case could pass for the result
        // of this one.
        orbit->target = elsewhere;
        (menu.*c.run)();
        EXPECT_EQ(panels(menu), c.shown);
        SceneObject* expected = c.aim == Aim::unchanged   ? &elsewhere
                                : c.aim == Aim::first_car ? car0()
                                                          : menu.camera_pos.get();
        EXPECT_EQ(orbit->target.get(), expected);
    }
}

TEST_F(MenuTest, MissingCoinLabelsAndCarsAreReportedNotFatal) {
    MenuController& menu = build(2);
    // The cars are removed before the first frame, because the menu aims the camera during its
    // start.
    PlayerSelectionController::Instance->players.clear();
    // Without a saved profile the start would open the profile panel, which sets no aim, and the
    // missing car would go unreported.
    engine::prefs().set_int(keys::kProfile, 1);
    run_frames(1);
    // The grant of 1500 still happens, and the two labels that exist are filled although the third
    // is missing.
    EXPECT_EQ(coin_labels(menu), (Labels{"1500", "1500"}));
    EXPECT_TRUE(logged("coin label 2 is not set", engine::LogLevel::error));
    EXPECT_TRUE(logged("no car model to aim the garage camera at", engine::LogLevel::error));
    EXPECT_TRUE(shown(menu.MainMenuPanel));
}

TEST_F(MenuTest, ChangeControlTakesOnlyTheFourKnownTypes) {
    MenuController& menu = build();
    struct Case {
        int value;
        int expected;  // the kit's type afterwards, starting from 2
        int stored;    // "MobileControl" afterwards, starting from -5
    };
    // The stored number is not the kit's type: types 0, 1 and 2 are stored as 1, 2 and 0, while 3
    // stays 3. Values outside 0 to 3 must change neither, so 4 leaves the type at 2 and the store
    // at -5. For value 2 the type already matches, and the stored 0 is what proves that it was
    // accepted.
    const Case cases[] = {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}, {3, 3, 3}, {4, 2, -5}, {-1, 2, -5}, {100, 2, -5}};
    for (const auto& c : cases) {
        // The control type is static and outlives a case, so both starting values are put back
        // each time. The -5 is a number that no accepted type stores.
        kits::vehicle::DrivingControls::set_control_type(2);
        engine::prefs().set_int(keys::kMobileControl, -5);
        menu.ChangeControl(c.value);
        EXPECT_EQ(kits::vehicle::DrivingControls::control_type(), c.expected) << c.value;
        EXPECT_EQ(engine::prefs().get_int(keys::kMobileControl), c.stored) << c.value;
    }
}

TEST_F(MenuTest, PlayGoesThroughTheLoadingScreenAndDailyRewardThroughLoading) {
    MenuController& menu = build();
    run_frames(1);
    menu.LoadModes();
    menu.scene_change();
    // The panels change within the call itself, while the background load is looked for after one
    // more frame.
    EXPECT_FALSE(shown(menu.ModesPanel));
    EXPECT_TRUE(shown(menu.loading));
    EXPECT_TRUE(shown(menu._loading->loadingScreen));
    run_frames(1);
    // Ends the test on a null load, because the next line reads through the pointer.
    ASSERT_NE(menu._loading->background_load(), nullptr);
    EXPECT_EQ(menu._loading->background_load()->scene_name(), "gameplay");

    // The flag is static and could still be set from elsewhere, so it is cleared to show that the
    // call sets it.
    MenuController::daily_reward = false;
    menu.daily_reward_scene_change();
    EXPECT_TRUE(MenuController::daily_reward);
    run_frames(1);
    EXPECT_EQ(active_scene(), "Loading");
}

TEST_F(MenuTest, ButtonsForModesQuitAndOutsideLinks) {
    MenuController& menu = build();
    SceneObject&    mode = make("mode");
    menu.CurrentModeGameObject(&mode);
    EXPECT_FALSE(mode.active_self());
    // A null object is reported in the log and otherwise ignored.
    menu.CurrentModeGameObject(nullptr);
    EXPECT_TRUE(logged("no object given", engine::LogLevel::error));

    menu.RateUs();
    menu.Privacy();
    menu.MoreGames();
    menu.Crosspromo();
    menu.Crosspromo_mainmenu();
    const auto& l = menu.links;
    // The list keeps the order of the five calls above, so two swapped links would fail here as
    // well as a missing one.
    EXPECT_EQ(engine().links().opened(), (std::vector<std::string>{l.store_page, l.privacy_page, l.developer_page,
                                                                   l.sibling_game, l.second_sibling_game}));
    // The link is checked when it is opened, not when it is set. The count therefore stays at the
    // five links opened before.
    menu.links.privacy_page = "javascript:alert(1)";
    menu.Privacy();
    EXPECT_EQ(engine().links().opened().size(), 5u) << "only https links are opened";
    EXPECT_TRUE(logged("only https links are opened", engine::LogLevel::error));

    menu.cuztomization_save_ad();
    EXPECT_EQ(ads.interstitials(), 1);
    EXPECT_EQ(MenuController::Instance().get(), &menu);
    menu.Exit();
    EXPECT_TRUE(engine().quit_requested());
}

TEST_F(MenuTest, RateUsAsksForStarsBeforeTheStorePage) {
    MenuController& menu = build();
    run_frames(1);
    menu.ask_for_rating();  // no review dialog in this run: straight to the store
    EXPECT_EQ(engine().links().opened(), (std::vector<std::string>{menu.links.store_page}));

    InAppReview* review = nullptr;
    {
        engine::Engine::BuildScope scope(engine());
        review                  = &make("review").add<InAppReview>();
        review->ui.reviewDialog = panel("review dialog");
        for (int i = 0; i < 5; ++i) review->ui.stars.push_back(panel("star" + std::to_string(i)));
    }
    // The dialog gets a frame to start before the menu asks for a rating.
    run_frames(1);
    menu.ask_for_rating();
    EXPECT_TRUE(review->dialog_shown());
    EXPECT_EQ(engine().links().opened().size(), 1u) << "the dialog comes first";
    // The stars have to be picked before submitting. Five stars lead on to the store page, which
    // becomes the second entry after the one opened without a dialog.
    review->pick_stars(5);
    review->submit();
    EXPECT_EQ(engine().links().opened(), (std::vector<std::string>{menu.links.store_page, menu.links.store_page}));
}

TEST_F(MenuTest, FreeCoinsAreAddedStoredAndShownWithoutOverflow) {
    MenuController& menu  = build();
    FreeCoinsOffer* offer = nullptr;
    {
        engine::Engine::BuildScope scope(engine());
        offer = &make("offer").add<FreeCoinsOffer>();
    }
    run_frames(1);
    const struct {
        // One grant is 200 coins. INT_MAX - 50 has room for 50 more, so the sum is held at INT_MAX
        // instead of wrapping to a negative number.
        int before, after;
    } cases[] = {{1500, 1700}, {0, 200}, {INT_MAX - 50, INT_MAX}};
    for (const auto& c : cases) {
        engine::prefs().set_int(keys::kUserMoney, c.before);
        offer->grant_coins();
        EXPECT_EQ(engine::prefs().get_int(keys::kUserMoney), c.after);
        // Nothing is left pending, so the grant has already flushed the new amount and does not
        // wait for a later save.
        EXPECT_EQ(engine::prefs().pending_changes(), 0u);
        EXPECT_EQ(coin_labels(menu), Labels(3, std::to_string(c.after)));
    }
}

TEST_F(MenuTest, AdTestPanelOpensOnlyWithTheAdDebugSwitch) {
    MenuController&    menu   = build();
    AdTestPanelSwitch* corner = nullptr;
    {
        engine::Engine::BuildScope scope(engine());
        // The switch sits on the settings panel itself, so showing that panel is what makes it
        // read the debug setting.
        corner         = &menu.SettingsPanel->add<AdTestPanelSwitch>();
        corner->opener = panel("ad tests button", true);
        corner->panel  = panel("ad test panel");
    }
    run_frames(1);
    ASSERT_TRUE(AdsController::Instance);
    // The order matters: the round with the switch off has to hide an opener that the first round
    // left visible.
    for (const bool debug : {true, false}) {
        AdsController::Instance->DebugMode = debug;
        menu.LoadMenu();  // the switch is read as the settings come on show
        menu.LoadSettings();
        EXPECT_EQ(shown(corner->opener), debug);
        // Called directly, even when the opener is hidden, because the method has to refuse by
        // itself. The refusal in the second round writes the error checked at the end.
        corner->open_panel();
        EXPECT_EQ(shown(corner->panel), debug);
        // In the first round the test panel is open at this point, so leaving the settings and
        // coming back has to close it.
        menu.LoadMenu();
        menu.LoadSettings();
        EXPECT_FALSE(shown(corner->panel)) << "the settings open with the test panel closed";
    }
    EXPECT_TRUE(logged("only while the ad debug switch is on", engine::LogLevel::error));
}

}  // namespace
