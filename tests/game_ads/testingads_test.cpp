// The ad test panel called by name, as its buttons do: each operation reaches the facade, and the
// panel's reward callback writes "REWARDED" whatever the debug switch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/operations.h"
#include "game/ads/ads_operations.h"
#include "game/ads/testingads.h"
#include "tests/game_ads/facade_fixture.h"

namespace ads_testing {
namespace {

// panel_component is null until build_panel() runs, and call() dereferences it, so a test has to
// build the panel before its first call.
class TestPanel : public FacadeTest {
protected:
    void call(const std::string& name, std::vector<engine::Value> args = {}) {
        ops.call(name, *panel_component, args);
    }
    void build_panel() {
        engine::Engine::BuildScope scope(engine());
        panel_component = &make("test panel").add<Testingads>();
    }

    engine::OperationRegistry ops;
    Testingads*               panel_component = nullptr;

public:
    TestPanel() { register_ads_operations(ops); }
};

// One operation by its registered name, the arguments passed to it, and a check of what the facade
// or manager shows afterwards. The arguments stay empty for operations that take none.
struct PanelCase {
    const char*                      operation;
    std::vector<engine::Value>       args;
    std::function<bool(FacadeTest&)> effect;
};

class TestPanelOperations : public TestPanel, public testing::WithParamInterface<PanelCase> {};

TEST_P(TestPanelOperations, ForwardToTheFacade) {
    const PanelCase& c = GetParam();
    build_loaded();
    // Banner 1 is put on screen first so that the hide and destroy cases have something to change.
    // Banner 0 is left alone for the show case.
    manager->Show_BannerAd(1);
    engine().run_real_seconds(1);
    build_panel();
    forget();
    call(c.operation, c.args);
    // No frame runs after the call, so the effect has to be visible as soon as the operation
    // returns.
    EXPECT_TRUE(c.effect(*this));
}

// The "Loading" operations are recognised by the facade's panel becoming active. They do not show
// the ad at once, so looking for a shown ad would fail here.
bool counting(FacadeTest& t) { return t.panel->active_self(); }
bool max_line(FacadeTest& t) { return t.logged("Max SDK is removed from project, Please Add"); }

// The MAX operations share one expectation: they do no more than log that the SDK is absent.
INSTANTIATE_TEST_SUITE_P(
    Operations, TestPanelOperations,
    testing::Values(
        PanelCase{"Testingads.ShowBanner_Admob", {0}, [](FacadeTest& t) { return bool(t.manager->_bannerShowing[0]); }},
        PanelCase{"Testingads.HideBanner_Admob", {1}, [](FacadeTest& t) { return !t.manager->_bannerShowing[1]; }},
        PanelCase{"Testingads.DestroyBanner_Admob", {1}, [](FacadeTest& t) { return t.manager->_bannerViews[1] == nullptr; }},
        PanelCase{"Testingads.ShowInterStitial_Admob", {}, [](FacadeTest& t) { return shown(t, "interstitial"); }},
        PanelCase{"Testingads.ShowInterStitialLoading_Admob", {}, counting},
        PanelCase{"Testingads.ShowRewarded_Admob", {}, [](FacadeTest& t) { return shown(t, "rewarded"); }},
        PanelCase{"Testingads.ShowRewardedLoading_Admob", {}, counting},
        PanelCase{"Testingads.ShowRewardedInterstitial_Admob", {},
                  [](FacadeTest& t) { return shown(t, "rewarded_interstitial"); }},
        PanelCase{"Testingads.ShowRewardedInterstitialLoading_Admob", {}, counting},
        PanelCase{"Testingads.ShowBanner_MAX", {0}, max_line},
        PanelCase{"Testingads.HideBanner_MAX", {0}, max_line},
        PanelCase{"Testingads.ShowInterStitial_MAX", {}, max_line},
        PanelCase{"Testingads.ShowRewarded_MAX", {}, max_line},
        PanelCase{"Testingads.REWARD", {}, [](FacadeTest& t) { return t.logged("REWARDED", engine::LogLevel::info); }}),
    [](const auto& info) {
        // Test names cannot contain a dot, so the part up to it is cut off: in "Testingads.REWARD"
        // the dot is at index 10 and the name starts at 11. Without a dot, npos + 1 wraps to 0 and
        // the whole name is kept.
        std::string name = info.param.operation;
        return name.substr(name.find('.') + 1);
    });

TEST_F(TestPanel, RewardedShowWritesRewardedOnceEarnedWhateverTheDebugSwitch) {
    // With the debug switch off the facade's status lines are silent, so the line found below must
    // come from the panel's own callback.
    build_loaded({}, [](AdsController& f) { f.DebugMode = false; });
    build_panel();
    call("Testingads.ShowRewarded_Admob");
    EXPECT_FALSE(logged("REWARDED")) << "not before the reward is earned";
    run_frames(3);
    EXPECT_TRUE(logged("REWARDED", engine::LogLevel::info));
}

TEST_F(TestPanel, RewardAfterThePanelIsGoneIsDropped) {
    build_loaded();
    build_panel();
    call("Testingads.ShowRewarded_Admob");
    // Destroyed after the ad is shown but before the frames that deliver the reward. The reward
    // entry counted below shows that it was earned, so the missing line means the callback was
    // dropped.
    engine().destroy(panel_component->object());
    run_frames(3);
    EXPECT_EQ(count("reward", "rewarded"), 1);
    EXPECT_FALSE(logged("REWARDED"));
}

// No facade exists here. Both a call without arguments and one with a banner index must end in the
// error line and not in a crash.
TEST_F(TestPanel, WithoutAFacadeLogsAnError) {
    build_panel();
    call("Testingads.ShowInterStitial_Admob");
    call("Testingads.ShowBanner_Admob", {2});
    EXPECT_TRUE(logged("no AdsController", engine::LogLevel::error));
}

TEST_F(TestPanel, FacadeOperationsAreCalledByName) {
    build_loaded();
    // Removing ads comes first on purpose: the rewarded ad called next must still show and pay
    // out.
    ops.call("AdsController.RemoveAds", *facade, {});
    EXPECT_TRUE(facade->_adsRemoved);
    ops.call("AdsController.Test_ShowReward_Admob", *facade, {});
    run_frames(3);
    EXPECT_TRUE(logged("Reward Given"));
}

}  // namespace
}  // namespace ads_testing
