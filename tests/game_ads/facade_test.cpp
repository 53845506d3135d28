// The ad facade against the real ad-network manager and the simulated ad SDK: creation, the
// removal rule, the absent networks, the priority walk, the show-or-load rules and rewarded
// fallbacks, ad removal, the full-screen hooks and the status lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/store/preferences.h"
#include "tests/game_ads/facade_fixture.h"

namespace ads_testing {
namespace {

using Callback = AdsController::AdCallback;

// Status lines as the facade writes them. Tests compare against these texts, and
// AbsentNetworksWriteOneLineAndNeverCallBack compares the whole line, so a change of wording has
// to be made in both places.
constexpr const char* kRemovedLine = "Ads Removed Through RemoveAds Function";
constexpr const char* kMaxLine     = "Max SDK is removed from project, Please Add";

// Counts the calls of a reward or failure callback.
struct Calls {
    int      n = 0;
    // The returned callback points back at this object, so a Calls must outlive every operation
    // that may still run it. Several callbacks from one object add to the same count.
    Callback callback() {
        return [this] { ++n; };
    }
};

// --- creation

struct StoredFlag {
    // value has a meaning only when stored is true; the absent row leaves it at 0.
    const char* name;
    bool        stored;   // a value is in the store before the facade is created
    int         value;
    bool        removed;  // what the facade reads
};

class FacadeRemovalFlag : public FacadeTest, public testing::WithParamInterface<StoredFlag> {};

TEST_P(FacadeRemovalFlag, ReadWhenCreated) {
    const StoredFlag& c = GetParam();
    // Has to happen before the build, because the facade reads the flag while it is being created.
    if (c.stored) engine::prefs().set_int("AdsRemoved", c.value);
    build();
    EXPECT_EQ(facade->_adsRemoved, c.removed);
    // This check carries weight for the negative row: its stored -1 equals the default passed to
    // get_int below, so only has_key proves that the entry exists.
    ASSERT_TRUE(engine::prefs().has_key("AdsRemoved"));
    // An absent flag is written as 0, but an existing value is left alone: 2 does not count as
    // removed and is still 2 afterwards.
    EXPECT_EQ(engine::prefs().get_int("AdsRemoved", -1), c.stored ? c.value : 0);
}

// Only the exact value 1 removes ads. Any other stored number in the table keeps them, so the flag
// is not a plain test for non-zero.
INSTANTIATE_TEST_SUITE_P(Values, FacadeRemovalFlag,
                         testing::Values(StoredFlag{"absent_is_written_as_0", false, 0, false},
                                         StoredFlag{"zero", true, 0, false},
                                         StoredFlag{"one_removes", true, 1, true},
                                         StoredFlag{"two_keeps_ads", true, 2, false},
                                         StoredFlag{"negative_keeps_ads", true, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The facade hands its TestMode to the manager when it is created, and that same step makes the
// manager build its slots. Hiding the panel comes later, with the first frame, so the panel is
// still active right after the build.
TEST_F(FacadeTest, FirstFacadeStartsTheManagerWithItsTestMode) {
    build({}, [](AdsController& f) { f.TestMode = false; });
    EXPECT_EQ(AdsController::Instance.get(), facade);
    EXPECT_FALSE(manager->_TestMode);
    EXPECT_EQ(manager->InterstitialAdId.size(), 1u);  // the manager made its slots
    EXPECT_TRUE(panel->active_self());
    run_frames(1);
    EXPECT_FALSE(panel->active_self()) << "the countdown panel is hidden when the facade starts";
}

TEST_F(FacadeTest, SecondFacadeDestroysItsObjectAndStartsNothing) {
    build_loaded();
    AdmobManager*                    second_manager = nullptr;
    // A Ref turns false once its object is destroyed, which makes the check below possible; a
    // plain pointer would dangle. The second manager sits on an object of its own, so it can still
    // be read after the facade's object is gone.
    engine::Ref<engine::SceneObject> second_object;
    {
        // The manager reference and the unit count are set before the scope closes, so they are in
        // place when the new components are created.
        engine::Engine::BuildScope scope(engine());
        second_manager = &make("admob 2").add<AdmobManager>();
        second_manager->_InterstitialAdUnit.resize(1);
        second_object = make("ads 2");
        second_object->add<AdsController>()._admobManager = second_manager;
    }
    run_frames(1);
    EXPECT_FALSE(second_object) << "the second facade's object is destroyed";
    EXPECT_EQ(AdsController::Instance.get(), facade);
    EXPECT_TRUE(second_manager->InterstitialAdId.empty()) << "its manager was not started";
    // One handler each, from the first facade: the duplicate must not have subscribed to this
    // manager. A second handler would run the full-screen hooks twice for one ad.
    EXPECT_EQ(manager->FullScreenAd_Shown.size(), 1u);
    EXPECT_EQ(manager->FullScreenAd_Closed.size(), 1u);
}

TEST_F(FacadeTest, WithoutAManagerCreationLogsAndOperationsDoNothing) {
    // configure runs after the fixture has assigned the manager, so this clears the reference
    // again before the facade is created.
    build({}, [](AdsController& f) { f._admobManager = {}; });
    EXPECT_TRUE(logged("_admobManager is not set", engine::LogLevel::error));
    EXPECT_TRUE(engine::prefs().has_key("AdsRemoved"));
    // Passed to the rewarded operations to prove that a missing manager is not reported as a
    // failed ad: neither callback may run.
    Calls failed;
    facade->ShowBannerAd_Admob(0);
    facade->HideAllBanners_ALL();
    facade->ShowInterstitialAd_Admob();
    facade->ShowInterstitialAd_Loading_Admob();
    facade->ShowRewardedAd_Admob({}, failed.callback());
    facade->ShowRewardedInterstitialAd_Admob({}, failed.callback());
    facade->ShowRewardedAd_Loading_All({}, failed.callback());
    facade->RemoveAds();
    run_frames(2);
    EXPECT_EQ(failed.n, 0);
    EXPECT_EQ(count("load"), 0);
    EXPECT_FALSE(panel->active_self());
    // Removing ads has to be remembered even when there is no manager whose banners could be
    // hidden.
    EXPECT_EQ(engine::prefs().get_int("AdsRemoved", 0), 1);
}

TEST_F(FacadeTest, ManagerStoppedBeforeItsFormatsMakesFullScreenOperationsDoNothing) {
    build({}, [](AdsController& f) {
        f.TestMode                         = false;
        f._admobManager->_UseRemoteConfig = true;  // start-up stops before the formats
    });
    run_frames(1);
    // Confirms the setup: the manager exists but made no slots. This differs from the test above,
    // where there is no manager at all, and every per-slot list is empty here.
    ASSERT_TRUE(manager->InterstitialAdId.empty());
    Calls reward, failed;
    facade->ShowInterstitialAd_Admob();
    facade->ShowRewardedAd_Admob(reward.callback(), failed.callback());
    facade->ShowRewardedInterstitialAd_Admob(reward.callback(), failed.callback());
    facade->ShowInterstitialAd_Loading_Admob();
    facade->ShowRewardedAd_Loading_Admob(reward.callback(), failed.callback());
    facade->ShowRewardedInterstitial_Loading_Admob(reward.callback(), failed.callback());
    facade->ShowInterstitialAd_Loading_All();
    facade->ShowRewardedAd_Loading_All(reward.callback(), failed.callback());
    facade->ShowRewardedInterstitialAd_Loading_All(reward.callback(), failed.callback());
    facade->ShowRewardedAd_All(reward.callback(), failed.callback());
    // Checked right after the calls and before any time passes: no countdown may have opened the
    // panel or paused the game.
    EXPECT_FALSE(panel->active_self());
    EXPECT_EQ(engine::time_scale(), 1.0);
    // Longer than the default count of five seconds, so a countdown started by mistake would have
    // ended by now and run a callback or requested an ad.
    engine().run_real_seconds(6);
    EXPECT_EQ(reward.n + failed.n, 0);
    EXPECT_EQ(count("load", "interstitial") + count("load", "rewarded") + count("load", "rewarded_interstitial"), 0);
}

// --- the removal rule, operation by operation

struct RemovalCase {
    // An operation is either refused, in which case nothing but the removal line may result, or it
    // still works and effect tells how to recognise that. Rows that are not refused must supply
    // effect, because calling an empty std::function throws.
    const char*                               name;
    std::function<void(AdsController&)>       call;
    bool                                      refused;  // only the removal line while removed
    std::function<bool(FacadeTest&)>          effect;   // for the others: what still happens
};

// Gives each operation the same starting point: ads already removed, full-screen ads loaded, and
// one banner on screen that a hide or destroy can act on.
class FacadeRemovalRule : public FacadeTest, public testing::WithParamInterface<RemovalCase> {
protected:
    // Ads removed by an earlier run; banner slot 1 is up (shown before the removal).
    void SetUp() override {
        // Written before the build so that the facade finds the flag at creation, as it would
        // after a restart.
        engine::prefs().set_int("AdsRemoved", 1);
        build_loaded();
        // Goes straight to the manager, since the facade would refuse to show a banner with ads
        // removed.
        manager->Show_BannerAd(1);
        engine().run_real_seconds(1);
        // Drops the banner's own request from the counts; without this, the check for zero loads
        // in nothing_happened could not hold.
        forget();
    }

    // Looks at both banner slots: slot 1 must still be wanted and keep its view, and slot 0, which
    // the refused banner rows ask for, must not have become wanted. Together with the load, show
    // and panel checks this catches a partly executed operation.
    bool nothing_happened() {
        return count("load") == 0 && count("show") == 0 && !panel->active_self() && manager->_bannerShowing[1] &&
               !manager->_bannerShowing[0] && manager->_bannerViews[1] != nullptr;
    }
};

TEST_P(FacadeRemovalRule, AppliesPerOperation) {
    const RemovalCase& c = GetParam();
    c.call(*facade);
    // Works in both directions: a refused operation must write the line, and one that is still
    // allowed must not.
    EXPECT_EQ(logged(kRemovedLine), c.refused);
    if (c.refused) {
        EXPECT_TRUE(nothing_happened());
        // For the refused Max operations this fixes the order of the checks: removal is tested
        // first, so the line about the absent network never appears.
        EXPECT_FALSE(logged(kMaxLine));
    } else {
        EXPECT_TRUE(c.effect(*this));
    }
}

// Reads the wanted flag and not the view, so it holds for a banner that was hidden as well as for
// one that was destroyed.
bool banner_1_hidden(FacadeTest& t) { return !t.manager->_bannerShowing[1]; }
// An active panel is enough as proof here: the check runs directly after the call, long before a
// five-second count could end.
bool countdown_running(FacadeTest& t) { return t.panel->active_self(); }

// The table draws the line between the two groups. Showing a banner or an interstitial is refused,
// with or without a countdown and on every network. Hiding, destroying and all rewarded formats
// keep working, because the player asks for a rewarded ad. HideBannerAd_Max gets past the removal
// check and therefore reaches the line about the absent network.
INSTANTIATE_TEST_SUITE_P(
    Operations, FacadeRemovalRule,
    testing::Values(
        RemovalCase{"ShowBannerAd_Admob", [](AdsController& f) { f.ShowBannerAd_Admob(0); }, true, {}},
        RemovalCase{"ShowInterstitialAd_Admob", [](AdsController& f) { f.ShowInterstitialAd_Admob(); }, true, {}},
        RemovalCase{"ShowInterstitialAd_Loading_Admob", [](AdsController& f) { f.ShowInterstitialAd_Loading_Admob(); }, true, {}},
        RemovalCase{"ShowInterstitialAd_All", [](AdsController& f) { f.ShowInterstitialAd_All(); }, true, {}},
        RemovalCase{"ShowInterstitialAd_Loading_All", [](AdsController& f) { f.ShowInterstitialAd_Loading_All(); }, true, {}},
        RemovalCase{"ShowBannerAd_Max", [](AdsController& f) { f.ShowBannerAd_Max(0); }, true, {}},
        RemovalCase{"ShowInterstitialAd_Max", [](AdsController& f) { f.ShowInterstitialAd_Max(); }, true, {}},
        RemovalCase{"ShowInterstitialAd_Loading_Max", [](AdsController& f) { f.ShowInterstitialAd_Loading_Max(); }, true, {}},
        RemovalCase{"ShowBannerAd_Other", [](AdsController& f) { f.ShowBannerAd_Other(0); }, true, {}},
        RemovalCase{"ShowInterstitialAd_Other", [](AdsController& f) { f.ShowInterstitialAd_Other(); }, true, {}},
        RemovalCase{"ShowInterstitialAd_Loading_Other", [](AdsController& f) { f.ShowInterstitialAd_Loading_Other(); }, true, {}},
        RemovalCase{"HideBannerAd_Admob", [](AdsController& f) { f.HideBannerAd_Admob(1); }, false, banner_1_hidden},
        RemovalCase{"HideAllBanners_Admob", [](AdsController& f) { f.HideAllBanners_Admob(); }, false, banner_1_hidden},
        RemovalCase{"HideAllBanners_ALL", [](AdsController& f) { f.HideAllBanners_ALL(); }, false, banner_1_hidden},
        RemovalCase{"DestroyBannerAd_Admob", [](AdsController& f) { f.DestroyBannerAd_Admob(1); }, false,
                    [](FacadeTest& t) { return t.manager->_bannerViews[1] == nullptr; }},
        RemovalCase{"ShowRewardedAd_Admob", [](AdsController& f) { f.ShowRewardedAd_Admob(Callback{}); }, false,
                    [](FacadeTest& t) { return shown(t, "rewarded"); }},
        RemovalCase{"ShowRewardedAd_Loading_Admob", [](AdsController& f) { f.ShowRewardedAd_Loading_Admob(Callback{}); },
                    false, countdown_running},
        RemovalCase{"ShowRewardedInterstitialAd_Admob",
                    [](AdsController& f) { f.ShowRewardedInterstitialAd_Admob(Callback{}); }, false,
                    [](FacadeTest& t) { return shown(t, "rewarded_interstitial"); }},
        RemovalCase{"ShowRewardedInterstitial_Loading_Admob",
                    [](AdsController& f) { f.ShowRewardedInterstitial_Loading_Admob(Callback{}); }, false,
                    countdown_running},
        RemovalCase{"ShowRewardedAd_All", [](AdsController& f) { f.ShowRewardedAd_All({}, {}); }, false,
                    [](FacadeTest& t) { return shown(t, "rewarded"); }},
        RemovalCase{"ShowRewardedAd_Loading_All", [](AdsController& f) { f.ShowRewardedAd_Loading_All({}, {}); }, false,
                    countdown_running},
        RemovalCase{"ShowRewardedInterstitialAd_All", [](AdsController& f) { f.ShowRewardedInterstitialAd_All({}, {}); },
                    false, [](FacadeTest& t) { return shown(t, "rewarded_interstitial"); }},
        RemovalCase{"ShowRewardedInterstitialAd_Loading_All",
                    [](AdsController& f) { f.ShowRewardedInterstitialAd_Loading_All({}, {}); }, false,
                    countdown_running},
        RemovalCase{"HideBannerAd_Max", [](AdsController& f) { f.HideBannerAd_Max(1); }, false,
                    [](FacadeTest& t) { return t.logged(kMaxLine); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeTest, RewardedOperationsStillRewardWithAdsRemoved) {
    build_loaded();
    // Removes ads while the facade is running, whereas the rule tests above read the flag at
    // creation. The rewarded ad loaded beforehand has to stay usable.
    facade->RemoveAds();
    Calls reward, failed;
    facade->ShowRewardedAd_Admob(reward.callback(), failed.callback());
    // Ads close at once in this fixture, so a few frames are enough for the reward to arrive.
    run_frames(3);
    EXPECT_EQ(reward.n, 1);
    EXPECT_EQ(failed.n, 0);
}

// --- networks that are not present

struct AbsentCase {
    const char*                                                 name;
    // Takes both callbacks even where the operation has none, so that one loop can call all
    // overloads and then check that neither was used.
    std::function<void(AdsController&, Callback, Callback)>     call;
    bool                                                        writes_max_line;  // else nothing at all
};

TEST_F(FacadeTest, AbsentNetworksWriteOneLineAndNeverCallBack) {
    // Nearly every Max operation writes the line once; ShowDebugger_Max is the exception and stays
    // silent, as do all the Other operations. The countdown entries are included because they must
    // not open the panel before they notice that the network is absent.
    const std::vector<AbsentCase> cases = {
        {"ShowBannerAd_Max", [](AdsController& f, Callback, Callback) { f.ShowBannerAd_Max(0); }, true},
        {"ShowInterstitialAd_Max", [](AdsController& f, Callback, Callback) { f.ShowInterstitialAd_Max(); }, true},
        {"ShowInterstitialAd_Loading_Max", [](AdsController& f, Callback, Callback) { f.ShowInterstitialAd_Loading_Max(); }, true},
        {"HideBannerAd_Max", [](AdsController& f, Callback, Callback) { f.HideBannerAd_Max(0); }, true},
        {"HideAllBanners_Max", [](AdsController& f, Callback, Callback) { f.HideAllBanners_Max(); }, true},
        {"ShowRewardedAd_Max(r)", [](AdsController& f, Callback r, Callback) { f.ShowRewardedAd_Max(r); }, true},
        {"ShowRewardedAd_Max(r,f)", [](AdsController& f, Callback r, Callback x) { f.ShowRewardedAd_Max(r, x); }, true},
        {"ShowRewardedAd_Loading_Max(r,f)", [](AdsController& f, Callback r, Callback x) { f.ShowRewardedAd_Loading_Max(r, x); }, true},
        {"ShowRewardedInterstitialAd_Max(r)", [](AdsController& f, Callback r, Callback) { f.ShowRewardedInterstitialAd_Max(r); }, true},
        {"ShowRewardedInterstitialAd_Max(r,f)",
         [](AdsController& f, Callback r, Callback x) { f.ShowRewardedInterstitialAd_Max(r, x); }, true},
        {"ShowRewardedAd_Loading_Max(i,r,f)",
         [](AdsController& f, Callback r, Callback x) { f.ShowRewardedAd_Loading_Max(0, r, x); }, true},
        {"ShowRewardedInterstitialAd_Max(i,r,f)",
         [](AdsController& f, Callback r, Callback x) { f.ShowRewardedInterstitialAd_Max(0, r, x); }, true},
        {"ShowRewardedInterstitialAd_Loading_Max(i,r,f)",
         [](AdsController& f, Callback r, Callback x) { f.ShowRewardedInterstitialAd_Loading_Max(0, r, x); }, true},
        {"Test_ShowReward_Max", [](AdsController& f, Callback, Callback) { f.Test_ShowReward_Max(); }, true},
        {"Test_ShowRewardedAd_Loading_Max", [](AdsController& f, Callback, Callback) { f.Test_ShowRewardedAd_Loading_Max(); }, true},
        {"Test_ShowRewardedInsterstitialAd_Max",
         [](AdsController& f, Callback, Callback) { f.Test_ShowRewardedInsterstitialAd_Max(); }, true},
        {"ShowDebugger_Max", [](AdsController& f, Callback, Callback) { f.ShowDebugger_Max(); }, false},
        {"ShowBannerAd_Other", [](AdsController& f, Callback, Callback) { f.ShowBannerAd_Other(0); }, false},
        {"ShowInterstitialAd_Other", [](AdsController& f, Callback, Callback) { f.ShowInterstitialAd_Other(); }, false},
        {"ShowInterstitialAd_Loading_Other", [](AdsController& f, Callback, Callback) { f.ShowInterstitialAd_Loading_Other(); }, false},
        {"HideBannerAd_Other", [](AdsController& f, Callback, Callback) { f.HideBannerAd_Other(0); }, false},
        {"HideAllBanners_Other", [](AdsController& f, Callback, Callback) { f.HideAllBanners_Other(); }, false},
        {"DestroyBannerAd_Other", [](AdsController& f, Callback, Callback) { f.DestroyBannerAd_Other(0); }, false},
        {"ShowRewardedAd_Other(r)", [](AdsController& f, Callback r, Callback) { f.ShowRewardedAd_Other(r); }, false},
        {"ShowRewardedAd_Other(r,f)", [](AdsController& f, Callback r, Callback x) { f.ShowRewardedAd_Other(r, x); }, false},
        {"ShowRewardedAd_Loading_Other", [](AdsController& f, Callback r, Callback x) { f.ShowRewardedAd_Loading_Other(r, x); }, false},
        {"Test_ShowReward_Other", [](AdsController& f, Callback, Callback) { f.Test_ShowReward_Other(); }, false},
        {"Test_ShowRewardedAd_Loading_Other", [](AdsController& f, Callback, Callback) { f.Test_ShowRewardedAd_Loading_Other(); }, false},
    };
    // Built once for all cases with loaded ads, so an operation that wrongly fell through to the
    // present network would have something to show.
    build_loaded();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the captured log before each case, which allows an exact count of one line or
        // none.
        forget();
        Calls reward, failed;
        c.call(*facade, reward.callback(), failed.callback());
        run_frames(2);
        // Taken after two frames, so a line written later than the call itself is caught too.
        const auto lines = log().captured();
        if (c.writes_max_line) {
            // Stops here if the count is wrong, since the next check reads the first element.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].text, kMaxLine);
        } else {
            EXPECT_TRUE(lines.empty());
        }
        EXPECT_EQ(reward.n + failed.n, 0);
        EXPECT_EQ(count("load") + count("show"), 0);
        EXPECT_FALSE(panel->active_self());
        // The Test_ entry points take no callbacks from this test, so the counters above cannot
        // see a reward given through them. Their log line is the only trace it would leave.
        EXPECT_FALSE(logged("Reward Given Max"));
    }
}

// --- the priority walk

enum class Walk { interstitial, rewarded, rewarded_interstitial };

// Describes one walk over the priority list: which networks it visits, which ads are ready, and
// what should come out. others_ready covers the interstitial and the rewarded interstitial
// together.
struct WalkCase {
    const char*            name;
    std::vector<AdNetwork> priority;
    bool                   rewarded_ready;  // the interstitial and rewarded interstitial are ready unless said
    bool                   others_ready;
    Walk                   walk;
    const char*            shown_format;    // null: nothing shown
    bool                   unknown_entry_logged;
};

class FacadePriorityWalk : public FacadeTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(FacadePriorityWalk, VisitsEntriesInOrder) {
    const WalkCase& c = GetParam();
    build_loaded({}, [&](AdsController& f) {
        // Replaces the list with AdMob alone that the fixture sets, including with an empty one.
        f.adPriority = c.priority;
        f.DebugMode  = false;  // the unknown-entry line does not depend on it
    });
    // Destroys the ad itself and leaves the slot list alone. The walk therefore has to ask whether
    // an ad can be shown, and may not conclude it from the size of the list.
    if (!c.rewarded_ready) manager->_rewardedAd[0]->destroy();
    if (!c.others_ready) {
        manager->_interstitialAd[0]->destroy();
        manager->_rewardedInterstitialAd[0]->destroy();
    }
    Calls reward, failed;
    switch (c.walk) {
        case Walk::interstitial: facade->ShowInterstitialAd_All(); break;
        case Walk::rewarded: facade->ShowRewardedAd_All(reward.callback(), failed.callback()); break;
        case Walk::rewarded_interstitial: facade->ShowRewardedInterstitialAd_All(reward.callback(), failed.callback()); break;
    }
    // At most one ad per walk, whatever the length of the list.
    EXPECT_EQ(count("show"), c.shown_format ? 1 : 0);
    if (c.shown_format) {
        EXPECT_EQ(count("show", c.shown_format), 1);
    }
    EXPECT_EQ(count("load"), 0) << "the walk requests no load";
    // The walk ends silently when nothing is ready, even for rewarded ads. This differs from
    // ShowRewardedAd_Admob, which runs the failure callback in the same situation.
    EXPECT_EQ(failed.n, 0);
    // The error belongs to an entry the walk does not know. An empty list, or a known network with
    // nothing ready, must not write it.
    EXPECT_EQ(logged("No Ad Network is available", engine::LogLevel::error), c.unknown_entry_logged);
    run_frames(3);
    // Rewards arrive only after some frames, so they are checked last. The interstitial walk takes
    // no callbacks and has nothing to check.
    if (c.walk != Walk::interstitial) {
        EXPECT_EQ(reward.n, c.shown_format ? 1 : 0);
    }
}

// A number with no matching network in the facade, made by a cast to stand for a bad entry in the
// configured list.
const AdNetwork kUnknown = static_cast<AdNetwork>(3);

// In unknown_then_admob the walk logs the first entry and goes on, so the interstitial still
// shows. In admob_twice_shows_once it stops after the first success. The fallback goes one way: a
// rewarded walk may end in a rewarded interstitial, but in rewarded_interstitial_ignores_rewarded
// a ready rewarded ad is left unused and nothing shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, FacadePriorityWalk,
    testing::Values(
        WalkCase{"empty_list_interstitial", {}, true, true, Walk::interstitial, nullptr, false},
        WalkCase{"empty_list_rewarded", {}, true, true, Walk::rewarded, nullptr, false},
        WalkCase{"empty_list_rewarded_interstitial", {}, true, true, Walk::rewarded_interstitial, nullptr, false},
        WalkCase{"unknown_only", {kUnknown}, true, true, Walk::interstitial, nullptr, true},
        WalkCase{"unknown_then_admob", {kUnknown, AdNetwork::AdMob}, true, true, Walk::interstitial, "interstitial", true},
        WalkCase{"admob_twice_shows_once", {AdNetwork::AdMob, AdNetwork::AdMob}, true, true, Walk::rewarded, "rewarded", false},
        WalkCase{"rewarded_falls_to_rewarded_interstitial", {AdNetwork::AdMob}, false, true, Walk::rewarded,
                 "rewarded_interstitial", false},
        WalkCase{"rewarded_nothing_ready", {AdNetwork::AdMob}, false, false, Walk::rewarded, nullptr, false},
        WalkCase{"interstitial_not_ready", {AdNetwork::AdMob}, true, false, Walk::interstitial, nullptr, false},
        WalkCase{"rewarded_interstitial_ignores_rewarded", {AdNetwork::AdMob}, true, false,
                 Walk::rewarded_interstitial, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- show-or-load and the rewarded fallbacks

enum class Show { interstitial, rewarded, rewarded_interstitial };

// The ready flags say which ads survive the setup. For a format with no units the flag has no
// effect, as there is no ad to destroy. The load counts cover only requests made by the tested
// call and the three frames' checks before it returns control to the test.
struct FallbackCase {
    const char* name;
    Units       units;
    bool        interstitial_ready, rewarded_ready, rewarded_interstitial_ready;
    Show        show;
    const char* shown_format;  // null: nothing shown
    int         interstitial_loads, rewarded_loads, rewarded_interstitial_loads;
    int         failed;        // failure callbacks run before the call returned
    const char* status_line;   // or null
};

class FacadeFallbacks : public FacadeTest, public testing::WithParamInterface<FallbackCase> {};

TEST_P(FacadeFallbacks, ShowLoadOrFail) {
    const FallbackCase& c = GetParam();
    build_loaded(c.units);
    // A row may configure no units for a format, which leaves its list empty, so the size is
    // checked before slot 0 is used.
    if (!c.interstitial_ready && !manager->_interstitialAd.empty()) manager->_interstitialAd[0]->destroy();
    if (!c.rewarded_ready && !manager->_rewardedAd.empty()) manager->_rewardedAd[0]->destroy();
    if (!c.rewarded_interstitial_ready && !manager->_rewardedInterstitialAd.empty())
        manager->_rewardedInterstitialAd[0]->destroy();
    Calls reward, failed;
    switch (c.show) {
        case Show::interstitial: facade->ShowInterstitialAd_Admob(); break;
        case Show::rewarded: facade->ShowRewardedAd_Admob(reward.callback(), failed.callback()); break;
        case Show::rewarded_interstitial: facade->ShowRewardedInterstitialAd_Admob(reward.callback(), failed.callback()); break;
    }
    // Checked before any frame runs: a failure has to be reported inside the call, not later when
    // the new request comes back.
    EXPECT_EQ(failed.n, c.failed);
    EXPECT_EQ(count("show"), c.shown_format ? 1 : 0);
    if (c.shown_format) {
        EXPECT_EQ(count("show", c.shown_format), 1);
    }
    EXPECT_EQ(count("load", "interstitial"), c.interstitial_loads);
    EXPECT_EQ(count("load", "rewarded"), c.rewarded_loads);
    EXPECT_EQ(count("load", "rewarded_interstitial"), c.rewarded_interstitial_loads);
    if (c.status_line) {
        EXPECT_TRUE(logged(c.status_line));
    }
    run_frames(3);
    // One reward for a rewarded ad that was shown, including one shown as a fallback; an
    // interstitial gives none.
    EXPECT_EQ(reward.n, c.shown_format && c.show != Show::interstitial ? 1 : 0);
    EXPECT_EQ(failed.n, c.failed) << "no failure callback later";
}

// When the rewarded ad is missing but the rewarded interstitial is ready, the latter shows and the
// rewarded slot is requested anew, giving loads of 0, 1, 0. When neither is ready, the call fails
// at once and requests only the rewarded interstitial, giving 0, 0, 1. Without rewarded units it
// stops at the status line: the ready rewarded interstitial is not used and no failure is
// reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, FacadeFallbacks,
    testing::Values(
        FallbackCase{"interstitial_ready_shows", {}, true, true, true, Show::interstitial, "interstitial", 0, 0, 0, 0, nullptr},
        FallbackCase{"interstitial_not_ready_loads", {}, false, true, true, Show::interstitial, nullptr, 1, 0, 0, 0, nullptr},
        FallbackCase{"no_interstitial_units", {3, 0, 1, 1}, false, true, true, Show::interstitial, nullptr, 0, 0, 0, 0,
                     "_InterstitialAdUnit is Null"},
        FallbackCase{"rewarded_ready_shows", {}, true, true, true, Show::rewarded, "rewarded", 0, 0, 0, 0, nullptr},
        FallbackCase{"rewarded_falls_back_to_rewarded_interstitial", {}, true, false, true, Show::rewarded,
                     "rewarded_interstitial", 0, 1, 0, 0, nullptr},
        FallbackCase{"rewarded_nothing_ready_fails_and_loads_rewarded_interstitial", {}, true, false, false,
                     Show::rewarded, nullptr, 0, 0, 1, 1, nullptr},
        FallbackCase{"no_rewarded_units_does_nothing", {3, 1, 0, 1}, true, false, true, Show::rewarded, nullptr, 0, 0, 0, 0,
                     "_RewardedAdUnit is Null"},
        FallbackCase{"rewarded_interstitial_ready_shows", {}, true, true, true, Show::rewarded_interstitial,
                     "rewarded_interstitial", 0, 0, 0, 0, nullptr},
        FallbackCase{"rewarded_interstitial_not_ready_fails_and_loads", {}, true, true, false,
                     Show::rewarded_interstitial, nullptr, 0, 0, 1, 1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeTest, EmptyCallbacksAreSkipped) {
    build_loaded();
    // With both formats gone the two calls below take the failure path, which is where an empty
    // callback would otherwise be run.
    manager->_rewardedAd[0]->destroy();
    manager->_rewardedInterstitialAd[0]->destroy();
    facade->ShowRewardedAd_Admob(Callback{}, Callback{});
    facade->ShowRewardedInterstitialAd_Admob(Callback{}, Callback{});
    run_frames(2);
    // One request from each call. No time passes between them, so the second is made although the
    // first has not been answered yet.
    EXPECT_EQ(count("load", "rewarded_interstitial"), 2);
}

TEST_F(FacadeTest, SlotIndexBeyondTheListsIsAnEmptySlot) {
    build_loaded();
    Calls reward, failed;
    // Only slot 0 exists for the full-screen formats and slots 0 to 2 for banners, so each index
    // here is out of range, on one side or the other.
    facade->ShowInterstitial_Admob(4);
    facade->ShowRewardedAd_Admob(4, reward.callback(), failed.callback());
    facade->ShowRewardedInterstitialAd_Admob(-1, reward.callback(), failed.callback());
    facade->ShowBannerAd_Admob(7);
    facade->DestroyBannerAd_Admob(-2);
    run_frames(2);
    EXPECT_EQ(count("show"), 0);
    // One failure from each rewarded call: a slot that does not exist is treated like one with no
    // ad ready. The interstitial and banner calls have no callback and simply do nothing.
    EXPECT_EQ(failed.n, 2);
    EXPECT_EQ(reward.n, 0);
}

// --- ad removal, full-screen hooks, status lines

TEST_F(FacadeTest, RemoveAdsHidesBannersAndKeepsFullScreenAdsLoaded) {
    build_loaded();
    // Slots 0 and 2 with a gap between them, so the removal has to go through all slots and cannot
    // stop at the first one that is not shown.
    facade->ShowBannerAd_Admob(0);
    facade->ShowBannerAd_Admob(2);
    engine().run_real_seconds(1);
    facade->RemoveAds();
    EXPECT_TRUE(facade->_adsRemoved);
    EXPECT_EQ(engine::prefs().get_int("AdsRemoved", 0), 1);
    EXPECT_FALSE(manager->_bannerShowing[0]);
    EXPECT_FALSE(manager->_bannerShowing[2]);
    EXPECT_NE(manager->_bannerViews[0], nullptr) << "hidden, not destroyed";
    // Removal leaves loaded full-screen ads in place. The rewarded one is still needed, since
    // rewarded operations keep working; the interstitial stays loaded too, although the facade now
    // refuses to show it.
    EXPECT_TRUE(manager->interstitial_ready(0));
    EXPECT_TRUE(manager->rewarded_ready(0));
}

TEST_F(FacadeTest, BlackBackdropAndBannersAroundAFullScreenAd) {
    build_loaded();
    // Turns on the manager's own rule; the facade's hooks around the ad then have banners to hide
    // and bring back.
    manager->HideBannerWhenShowingFullScreenAd = true;
    facade->ShowBannerAd_Admob(0);
    engine().run_real_seconds(1);
    ASSERT_TRUE(manager->_bannerShowing[0]);
    facade->ShowInterstitialAd_Admob();
    // Read before any frame runs: the backdrop must cover the screen and the banner must be gone
    // by the time the show call returns.
    EXPECT_TRUE(black->active_self());
    // The wanted flag itself drops while the ad is up and is set again when it closes, so during
    // an ad it does not tell whether the game wants the banner.
    EXPECT_FALSE(manager->_bannerShowing[0]);
    // The ad closes within these frames, and the close has to undo both changes.
    run_frames(3);
    EXPECT_EQ(count("closed", "interstitial"), 1);
    EXPECT_FALSE(black->active_self());
    EXPECT_TRUE(manager->_bannerShowing[0]);
}

TEST_F(FacadeTest, FullScreenHooksSkipAnEmptyBackdrop) {
    // Cleared before creation, so both the opening and the closing hook meet an empty reference.
    // The ad must still run to its close without an error in the log.
    build_loaded({}, [](AdsController& f) { f.BlackBackgroundImage = {}; });
    facade->ShowInterstitialAd_Admob();
    run_frames(3);
    EXPECT_EQ(count("closed", "interstitial"), 1);
    EXPECT_FALSE(logged("MissingReference"));
}

TEST_F(FacadeTest, StatusLinesOnlyInDebugMode) {
    build();
    facade->DebugMode = false;
    // The second argument is true here and false for the loud line, so it does not override
    // DebugMode: the quiet line stays out of the log regardless.
    facade->PrintStatus("quiet line", true);
    facade->DebugMode = true;
    facade->PrintStatus("loud line", false);
    EXPECT_FALSE(logged("quiet line"));
    EXPECT_TRUE(logged("loud line", engine::LogLevel::info));
}

TEST_F(FacadeTest, TestEntryPointsWriteTheirRewardLines) {
    // line is the text that the entry point's built-in reward callback writes; these entry points
    // take no callback from the caller.
    struct Case {
        const char*                         name;
        std::function<void(AdsController&)> call;
        const char*                         line;
    };
    // The slot-0 entry points share one text and the network-independent ones another, so a row
    // also shows which path the reward came through.
    const std::vector<Case> cases = {
        {"Test_ShowReward_Admob", [](AdsController& f) { f.Test_ShowReward_Admob(); }, "Reward Given"},
        {"Test_ShowRewardInter_Admob", [](AdsController& f) { f.Test_ShowRewardInter_Admob(); }, "Reward Given"},
        {"Test_ShowRewardLoading_Admob", [](AdsController& f) { f.Test_ShowRewardLoading_Admob(); }, "Reward Given"},
        {"Test_ShowRewardInterLoading_Admob", [](AdsController& f) { f.Test_ShowRewardInterLoading_Admob(); }, "Reward Given"},
        {"Test_ShowReward_All", [](AdsController& f) { f.Test_ShowReward_All(); }, "Reward Given All"},
        {"Test_ShowRewardedAd_Loading_All", [](AdsController& f) { f.Test_ShowRewardedAd_Loading_All(); }, "Reward Given All"},
        {"Test_ShowRewardedInsterstitialAd_All", [](AdsController& f) { f.Test_ShowRewardedInsterstitialAd_All(); },
         "Reward Given All"},
    };
    // Shortens the count to one second, so that the plain and the countdown entry points can share
    // the same waiting time below.
    build_loaded({}, [](AdsController& f) { f._LoadingAdStuff._CountdownTime = 1; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forget();
        c.call(*facade);
        // Also leaves time for the used slot to load again, because the next case needs a ready ad
        // on the same facade.
        engine().run_real_seconds(3);  // countdown, show, reward, reload
        EXPECT_TRUE(logged(c.line));
        // Keeps the two groups apart: the network-independent text must appear for its own rows
        // and must be absent for the slot-0 rows.
        EXPECT_EQ(logged("Reward Given All"), std::string(c.line) == "Reward Given All");
    }
}

}  // namespace
}  // namespace ads_testing
