/*
 * Fills the engine's operation registry with two name-to-method tables, one for the ad facade and
 * one for the test panel. Each entry pairs a text key with a member pointer, and the single public
 * function adds both tables to the registry it is given. An operation that is not listed here is
 * not registered by this code, even if it is public in its class.
 */
#include "game/ads/ads_operations.h"

#include "engine/core/operations.h"
#include "game/ads/ads_controller.h"
#include "game/ads/testingads.h"

namespace {

void register_facade_operations(engine::OperationRegistry& ops) {
    // Each entry here takes no arguments. Rewarded operations such as ShowRewardedAd_Admob need
    // callbacks, which a name alone cannot supply, so the Test_ methods represent them.
    ops.add_table<AdsController>("AdsController", {
        {"RemoveAds", &AdsController::RemoveAds}, {"scenechange", &AdsController::scenechange},
        {"Test_ShowReward_Admob", &AdsController::Test_ShowReward_Admob},
        {"Test_ShowRewardLoading_Admob", &AdsController::Test_ShowRewardLoading_Admob},
        {"Test_ShowRewardInter_Admob", &AdsController::Test_ShowRewardInter_Admob},
        {"Test_ShowRewardInterLoading_Admob", &AdsController::Test_ShowRewardInterLoading_Admob},
        {"Test_ShowReward_All", &AdsController::Test_ShowReward_All},
        {"Test_ShowRewardedAd_Loading_All", &AdsController::Test_ShowRewardedAd_Loading_All},
        {"Test_ShowRewardedInsterstitialAd_All", &AdsController::Test_ShowRewardedInsterstitialAd_All},
        {"Test_ShowReward_Max", &AdsController::Test_ShowReward_Max},
        {"Test_ShowRewardedAd_Loading_Max", &AdsController::Test_ShowRewardedAd_Loading_Max},
        {"Test_ShowRewardedInsterstitialAd_Max", &AdsController::Test_ShowRewardedInsterstitialAd_Max},
        {"Test_ShowReward_Other", &AdsController::Test_ShowReward_Other},
        {"Test_ShowRewardedAd_Loading_Other", &AdsController::Test_ShowRewardedAd_Loading_Other},
    });
}

void register_test_panel_operations(engine::OperationRegistry& ops) {
    // The key is plain text, separate from the pointer beside it: renaming a method leaves its key
    // unchanged, while editing a key changes the name callers must use. Banner entries take a slot
    // number, the others nothing.
    ops.add_table<Testingads>("Testingads", {
        {"ShowBanner_Admob", &Testingads::ShowBanner_Admob}, {"HideBanner_Admob", &Testingads::HideBanner_Admob},
        {"DestroyBanner_Admob", &Testingads::DestroyBanner_Admob},
        {"ShowInterStitial_Admob", &Testingads::ShowInterStitial_Admob},
        {"ShowInterStitialLoading_Admob", &Testingads::ShowInterStitialLoading_Admob},
        {"ShowRewarded_Admob", &Testingads::ShowRewarded_Admob},
        {"ShowRewardedLoading_Admob", &Testingads::ShowRewardedLoading_Admob},
        {"ShowRewardedInterstitial_Admob", &Testingads::ShowRewardedInterstitial_Admob},
        {"ShowRewardedInterstitialLoading_Admob", &Testingads::ShowRewardedInterstitialLoading_Admob},
        {"ShowBanner_MAX", &Testingads::ShowBanner_MAX}, {"HideBanner_MAX", &Testingads::HideBanner_MAX},
        {"ShowInterStitial_MAX", &Testingads::ShowInterStitial_MAX},
        {"ShowRewarded_MAX", &Testingads::ShowRewarded_MAX}, {"REWARD", &Testingads::REWARD},
    });
}

}  // namespace

void register_ads_operations(engine::OperationRegistry& ops) {
    register_facade_operations(ops);
    register_test_panel_operations(ops);
}
