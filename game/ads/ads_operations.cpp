#include "game/ads/ads_operations.h"

#include "engine/core/operations.h"
#include "game/ads/ads_controller.h"
#include "game/ads/testingads.h"

namespace {

void register_facade_operations(engine::OperationRegistry& ops) {
    ops.add("AdsController.RemoveAds", &AdsController::RemoveAds);
    ops.add("AdsController.scenechange", &AdsController::scenechange);
    ops.add("AdsController.Test_ShowReward_Admob", &AdsController::Test_ShowReward_Admob);
    ops.add("AdsController.Test_ShowRewardLoading_Admob", &AdsController::Test_ShowRewardLoading_Admob);
    ops.add("AdsController.Test_ShowRewardInter_Admob", &AdsController::Test_ShowRewardInter_Admob);
    ops.add("AdsController.Test_ShowRewardInterLoading_Admob", &AdsController::Test_ShowRewardInterLoading_Admob);
    ops.add("AdsController.Test_ShowReward_All", &AdsController::Test_ShowReward_All);
    ops.add("AdsController.Test_ShowRewardedAd_Loading_All", &AdsController::Test_ShowRewardedAd_Loading_All);
    ops.add("AdsController.Test_ShowRewardedInsterstitialAd_All",
            &AdsController::Test_ShowRewardedInsterstitialAd_All);
    ops.add("AdsController.Test_ShowReward_Max", &AdsController::Test_ShowReward_Max);
    ops.add("AdsController.Test_ShowRewardedAd_Loading_Max", &AdsController::Test_ShowRewardedAd_Loading_Max);
    ops.add("AdsController.Test_ShowRewardedInsterstitialAd_Max",
            &AdsController::Test_ShowRewardedInsterstitialAd_Max);
    ops.add("AdsController.Test_ShowReward_Other", &AdsController::Test_ShowReward_Other);
    ops.add("AdsController.Test_ShowRewardedAd_Loading_Other", &AdsController::Test_ShowRewardedAd_Loading_Other);
}

void register_test_panel_operations(engine::OperationRegistry& ops) {
    ops.add("Testingads.ShowBanner_Admob", &Testingads::ShowBanner_Admob);
    ops.add("Testingads.HideBanner_Admob", &Testingads::HideBanner_Admob);
    ops.add("Testingads.DestroyBanner_Admob", &Testingads::DestroyBanner_Admob);
    ops.add("Testingads.ShowInterStitial_Admob", &Testingads::ShowInterStitial_Admob);
    ops.add("Testingads.ShowInterStitialLoading_Admob", &Testingads::ShowInterStitialLoading_Admob);
    ops.add("Testingads.ShowRewarded_Admob", &Testingads::ShowRewarded_Admob);
    ops.add("Testingads.ShowRewardedLoading_Admob", &Testingads::ShowRewardedLoading_Admob);
    ops.add("Testingads.ShowRewardedInterstitial_Admob", &Testingads::ShowRewardedInterstitial_Admob);
    ops.add("Testingads.ShowRewardedInterstitialLoading_Admob", &Testingads::ShowRewardedInterstitialLoading_Admob);
    ops.add("Testingads.ShowBanner_MAX", &Testingads::ShowBanner_MAX);
    ops.add("Testingads.HideBanner_MAX", &Testingads::HideBanner_MAX);
    ops.add("Testingads.ShowInterStitial_MAX", &Testingads::ShowInterStitial_MAX);
    ops.add("Testingads.ShowRewarded_MAX", &Testingads::ShowRewarded_MAX);
    ops.add("Testingads.REWARD", &Testingads::REWARD);
}

}  // namespace

void register_ads_operations(engine::OperationRegistry& ops) {
    register_facade_operations(ops);
    register_test_panel_operations(ops);
}
