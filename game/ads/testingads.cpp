/*
 * Passes each button press of the test panel on to the run's AdsController. Every forwarding
 * method goes through facade(), so without a controller a press leaves an error line and does
 * nothing else. The rewarded operations also hand over a callback that ends in REWARD.
 */
#include "game/ads/testingads.h"

#include "engine/core/log.h"
#include "game/ads/ads_controller.h"

namespace {

// The facade of the run, or null (with an error) when none exists.
AdsController* facade() {
    if (!AdsController::Instance) {
        engine::log_error("Testingads: no AdsController in this run");
        return nullptr;
    }
    return AdsController::Instance.get();
}

}  // namespace

void Testingads::ShowBanner_Admob(int index) {
    // The slot number is passed on as given; no range check happens on this side.
    if (auto* ads = facade()) ads->ShowBannerAd_Admob(index);
}
void Testingads::HideBanner_Admob(int index) {
    if (auto* ads = facade()) ads->HideBannerAd_Admob(index);
}
void Testingads::DestroyBanner_Admob(int index) {
    if (auto* ads = facade()) ads->DestroyBannerAd_Admob(index);
}
void Testingads::ShowInterStitial_Admob() {
    if (auto* ads = facade()) ads->ShowInterstitialAd_Admob();
}
void Testingads::ShowInterStitialLoading_Admob() {
    if (auto* ads = facade()) ads->ShowInterstitialAd_Loading_Admob();
}

// The reward callback holds a weak handle: the panel may be gone when the reward arrives.
void Testingads::ShowRewarded_Admob() {
    // This overload takes the reward callback alone, so the panel supplies nothing to run on
    // failure. The other rewarded operations here do the same.
    if (auto* ads = facade()) ads->ShowRewardedAd_Admob(reward_callback());
}
void Testingads::ShowRewardedLoading_Admob() {
    if (auto* ads = facade()) ads->ShowRewardedAd_Loading_Admob(reward_callback());
}
void Testingads::ShowRewardedInterstitial_Admob() {
    if (auto* ads = facade()) ads->ShowRewardedInterstitialAd_Admob(reward_callback());
}
void Testingads::ShowRewardedInterstitialLoading_Admob() {
    if (auto* ads = facade()) ads->ShowRewardedInterstitial_Loading_Admob(reward_callback());
}
void Testingads::ShowBanner_MAX(int index) {
    if (auto* ads = facade()) ads->ShowBannerAd_Max(index);
}
void Testingads::HideBanner_MAX(int index) {
    if (auto* ads = facade()) ads->HideBannerAd_Max(index);
}
void Testingads::ShowInterStitial_MAX() {
    if (auto* ads = facade()) ads->ShowInterstitialAd_Max();
}
void Testingads::ShowRewarded_MAX() {
    if (auto* ads = facade()) ads->ShowRewardedAd_Max(reward_callback());
}

void Testingads::REWARD() {
    engine::log_info("REWARDED");
}

std::function<void()> Testingads::reward_callback() {
    engine::Ref<Testingads> self(this);
    return [self] {
        // Tested when the reward arrives, not when the callback is made: if the panel is gone by
        // then, the reward passes without a log line.
        if (self) self->REWARD();
    };
}
