// The reward-ready button: disabled with its decorations hidden until the manager's rewarded slot 0
// can show, checked at once and then every RecheckTime real seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "game/ads/reward_ready_check.h"
#include "tests/game_ads/facade_fixture.h"

namespace ads_testing {
namespace {

// Tests call build_loaded() first when they need a facade and a manager with loaded ads, then
// build the button, then open it. Opening is what starts the checks.
class RewardReadyTest : public FacadeTest {
protected:
    // A button "offer" with decorations glow (holding an inactive sparkle) and label; built
    // inactive, like a panel that is not open yet.
    RewardReadyCheck& build_button(bool with_children = true) {
        engine::Engine::BuildScope scope(engine());
        offer = &make("offer");
        // Inactive before the component is added, so that the routine waits for open() and each
        // test can prepare the ad slot first.
        offer->set_active(false);
        button = &offer->add<engine::Button>();
        if (with_children) {
            glow    = &offer->add_child("glow");
            sparkle = &glow->add_child("sparkle");
            label   = &offer->add_child("label");
            // Starts inactive so the tests can tell that the component also reaches objects that
            // were off when it collected them.
            sparkle->set_active(false);
        }
        check = &offer->add<RewardReadyCheck>();
        return *check;
    }
    void open() { offer->set_active(true); }
    void close() { offer->set_active(false); }
    bool decorations_shown() const {
        return glow->active_self() && sparkle->active_self() && label->active_self();
    }
    // Not the opposite of decorations_shown(): when only some of the three are active, both return
    // false, so a half-finished switch fails either check.
    bool decorations_hidden() const {
        return !glow->active_self() && !sparkle->active_self() && !label->active_self();
    }
    // The rewarded slot holds an ad that can no longer show; the rewarded interstitial stays ready.
    void spoil_rewarded() {
        if (manager->_rewardedAd[0]) manager->_rewardedAd[0]->destroy();
    }
    // Stops at the first frame that reaches the given time, so it can overshoot by part of a
    // frame. The tests therefore look 0.1 s before and after a check and not right at it.
    void run_until(double real_time) {
        while (engine().time().real_time() < real_time) run_frames(1);
    }

    engine::SceneObject* offer   = nullptr;
    engine::SceneObject* glow    = nullptr;
    engine::SceneObject* sparkle = nullptr;
    engine::SceneObject* label   = nullptr;
    engine::Button*      button  = nullptr;
    RewardReadyCheck*    check   = nullptr;
};

// No frame runs between opening and the expectations, so the first check has to happen within the
// activation itself.
TEST_F(RewardReadyTest, AlreadyLoadedEnablesAtTheFirstCheck) {
    build_loaded();
    build_button();
    open();
    EXPECT_TRUE(button->interactable) << "the first check runs as the routine starts";
    EXPECT_TRUE(decorations_shown()) << "inactive ones included";
}

TEST_F(RewardReadyTest, ChecksEveryRecheckTimeInRealSecondsWhilePaused) {
    build_loaded();
    spoil_rewarded();
    build_button();
    // Game time stands still from here on; a wait measured in scaled time would never end and the
    // button would stay disabled.
    engine::set_time_scale(0);
    const double t0 = engine().time().real_time();
    open();
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(decorations_hidden());
    // The list is depth first and begins with the button's own object. That object must be left
    // out when hiding: switching it off would stop the routine that is waiting to enable it.
    ASSERT_EQ(check->heirarchy.size(), 4u);
    const std::vector<engine::SceneObject*> order = {offer, glow, sparkle, label};
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(check->heirarchy[i].get(), order[i]) << i;
    EXPECT_TRUE(offer->active_self()) << "the button's own object stays active";

    // The ad is requested at 0.5 s and answered by about 1 s, well before the check at 2 s. At 1.9
    // s it is ready but unnoticed, which shows that the button follows the checks and not the
    // load.
    run_until(t0 + 0.5);
    manager->RequestAndLoadRewardedAd(0);  // answered after 0.5 s
    run_until(t0 + 1.9);
    ASSERT_TRUE(manager->rewarded_ready(0));
    EXPECT_FALSE(button->interactable) << "a ready rewarded interstitial does not count; the next check is at 2 s";
    run_until(t0 + 2.1);
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(decorations_shown());
}

TEST_F(RewardReadyTest, ClosingWhileWaitingStopsTheChecksAndReopeningStartsOver) {
    build_loaded();
    spoil_rewarded();
    build_button();
    open();
    run_frames(30);
    close();
    manager->RequestAndLoadRewardedAd(0);
    // Longer than the two-second interval, so a routine that survived the closing would have found
    // the loaded ad by now.
    engine().run_real_seconds(3);
    EXPECT_FALSE(button->interactable) << "no checks while closed";
    open();
    EXPECT_TRUE(button->interactable);

    // Ready once: stays so while the ad is used up, until the panel opens again.
    facade->ShowRewardedAd_Admob(AdsController::AdCallback{});
    run_frames(2);
    // Makes sure that the ad really is used up; otherwise the enabled button below would prove
    // nothing.
    ASSERT_FALSE(manager->rewarded_ready(0));
    EXPECT_TRUE(button->interactable);
    close();
    // Slot 0 must be unable to show before the panel opens, because the first check runs at once.
    spoil_rewarded();
    open();
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(decorations_hidden());
}

// The object stays active here. Five seconds cover the checks due at 2 s and 4 s, and enabling the
// component again checks at once without a new wait.
TEST_F(RewardReadyTest, DisablingTheComponentAloneStopsTheChecks) {
    build_loaded();
    spoil_rewarded();
    build_button();
    open();
    check->set_enabled(false);
    manager->RequestAndLoadRewardedAd(0);
    engine().run_real_seconds(5);
    EXPECT_FALSE(button->interactable);
    check->set_enabled(true);
    EXPECT_TRUE(button->interactable);
}

TEST_F(RewardReadyTest, ButtonWithoutChildrenOnlyChangesInteractable) {
    build_loaded();
    spoil_rewarded();
    build_button(false);
    open();
    EXPECT_FALSE(button->interactable);
    // Without children the list stays empty and does not hold the button's own object, unlike the
    // four entries found with decorations.
    EXPECT_TRUE(check->heirarchy.empty());
    manager->RequestAndLoadRewardedAd(0);
    engine().run_real_seconds(2.1);
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(offer->active_self());
}

TEST_F(RewardReadyTest, ControlsAnAssignedButtonElsewhere) {
    build_loaded();
    spoil_rewarded();
    engine::Button*      shop  = nullptr;
    engine::SceneObject* badge = nullptr;
    {
        engine::Engine::BuildScope scope(engine());
        auto& target = make("shop button");
        shop         = &target.add<engine::Button>();
        badge        = &target.add_child("badge");
        // Assigned inside the build scope, so the button is known when the scope ends and the
        // first check runs. The expectations below follow with no frame in between.
        make("watcher").add<RewardReadyCheck>().RewardedBtn = shop;
    }
    EXPECT_FALSE(shop->interactable);
    EXPECT_FALSE(badge->active_self());
    manager->RequestAndLoadRewardedAd(0);
    engine().run_real_seconds(2.1);
    EXPECT_TRUE(shop->interactable);
    EXPECT_TRUE(badge->active_self());
}

// The object has no button of its own and none is assigned. The component has to report this and
// survive the following frames.
TEST_F(RewardReadyTest, NoButtonLogsAnError) {
    build_loaded();
    {
        engine::Engine::BuildScope scope(engine());
        make("plain").add<RewardReadyCheck>();
    }
    run_frames(2);
    EXPECT_TRUE(logged("RewardReadyCheck: no RewardedBtn set", engine::LogLevel::error));
}

// build_loaded() is not called, so there is no facade to ask. The repeated checks must treat that
// as "not ready" and leave the button disabled.
TEST_F(RewardReadyTest, NoFacadeKeepsWaiting) {
    build_button();
    open();
    engine().run_real_seconds(5);
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(decorations_hidden());
}

}  // namespace
}  // namespace ads_testing
