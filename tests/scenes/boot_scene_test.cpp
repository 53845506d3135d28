// The boot scene: what lives for the run, the banner slots and formats, and the launch settings
// that choose test mode and the debug switch.
#include <gtest/gtest.h>

#include <optional>

#include "game/ads/admob_manager.h"
#include "game/ads/ads_controller.h"
#include "game/services/alert_message.h"
#include "game/services/firebase_analytics_handler.h"
#include "kits/ads_sdk/ad_types.h"
#include "scenes/boot_scene.h"
#include "scenes/build_list.h"
#include "scenes/game_operations.h"
#include "tests/support/fixture.h"

namespace {

// Starts the game from its real build list, so the tests see the objects the boot scene itself
// makes.
class BootSceneTest : public testing_support::EngineTest {
protected:
    // Operations, build list and settings must be in place before scene 0 loads, since the scene
    // is built from them. Without settings no service is registered, which is a case of its own.
    void launch(std::optional<scenes::BootSettings> settings = std::nullopt) {
        scenes::register_game_operations(engine().operations());
        engine().set_build_list(scenes::build_list());
        if (settings) engine().set_service(std::make_shared<scenes::BootSettings>(*settings));
        engine().load_scene(0);
        run_frames(1);
    }
};

TEST_F(BootSceneTest, RunObjectsOutliveTheHandOverToTheSplash) {
    launch();
    // With the frame in launch() this makes three, enough for the boot scene to hand over to the
    // splash.
    run_frames(2);
    ASSERT_EQ(engine().active_scene()->name(), "splash");
    // Stops the test here if the controller is gone, because the next lines go through it.
    ASSERT_TRUE(AdsController::Instance);
    EXPECT_TRUE(AdsController::Instance->_admobManager);
    EXPECT_TRUE(AdsController::Instance->BlackBackgroundImage);
    EXPECT_TRUE(AlertMessage::Instance);
    EXPECT_TRUE(FirebaseAnalyticsHandler::Instance);
    EXPECT_EQ(engine().find_object("SceneLoad"), nullptr) << "the hand-over itself goes with the boot scene";
}

// The slots are found by index, so their order matters as much as their number: top, bottom, then
// centre with the medium rectangle.
TEST_F(BootSceneTest, ManagerHasThreeBannerSlotsAndOneUnitPerFullScreenFormat) {
    launch();
    const AdmobManager& manager = *AdsController::Instance->_admobManager;
    using Position = kits::ads_sdk::AdPosition;
    using Size     = AdmobManager::_bannerAd::BannerAdSize;
    // A wrong size must stop the test before the slots are indexed.
    ASSERT_EQ(manager._BannerAdUnit.size(), 3u);
    EXPECT_EQ(manager._BannerAdUnit[0]._AdPosition, Position::Top);
    EXPECT_EQ(manager._BannerAdUnit[1]._AdPosition, Position::Bottom);
    EXPECT_EQ(manager._BannerAdUnit[2]._AdPosition, Position::Center);
    EXPECT_EQ(manager._BannerAdUnit[2].adSize, Size::MediumRectangle);
    EXPECT_EQ(manager._InterstitialAdUnit.size(), 1u);
    EXPECT_EQ(manager._RewardedAdUnit.size(), 1u);
    EXPECT_EQ(manager._RewardedInterstitalAdUnit.size(), 1u);
    EXPECT_TRUE(manager.CanShowAppOpen);
}

// Test mode is on unless the settings turn it off explicitly, while the debug switch is off unless
// asked for.
TEST_F(BootSceneTest, LaunchSettingsChooseTestModeAndDebugSwitch) {
    struct Case {
        std::optional<scenes::BootSettings> settings;
        bool                                test_mode;
        bool                                debug;
    };
    // The second case gives settings but leaves test mode unset, which must act like no settings
    // at all; only an explicit false, as in the third, turns it off.
    const Case cases[] = {
        {std::nullopt, true, false},
        {scenes::BootSettings{std::nullopt, false}, true, false},
        {scenes::BootSettings{false, false}, false, false},
        {scenes::BootSettings{true, true}, true, true},
    };
    for (const auto& c : cases) {
        // Each case restarts before it launches, so its result comes from its own settings and not
        // from the objects of the case before.
        restart();
        launch(c.settings);
        SCOPED_TRACE(c.settings ? "settings given" : "no settings");
        ASSERT_TRUE(AdsController::Instance);
        EXPECT_EQ(AdsController::Instance->TestMode, c.test_mode);
        // The ad manager has a test flag of its own, which must agree with the controller's.
        EXPECT_EQ(AdsController::Instance->_admobManager->_TestMode, c.test_mode);
        EXPECT_EQ(AdsController::Instance->DebugMode, c.debug);
    }
}

}  // namespace
