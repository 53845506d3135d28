/*
 * Routes loading and showing of rewarded interstitials through the common full-screen ad base.
 */
#include "kits/ads_sdk/rewarded_interstitial_ad.h"

namespace kits::ads_sdk {

RewardedInterstitialAd::RewardedInterstitialAd(Key key, Network& network, std::string unit, std::string response_id)
    : FullScreenAd(key, network, AdFormat::rewarded_interstitial, std::move(unit), std::move(response_id)) {}

void RewardedInterstitialAd::load(std::string unit, const AdRequest& request, LoadCompletion completion) {
    // The constructor passes the same format to the base, so the two must be changed together.
    load_ad(AdFormat::rewarded_interstitial, std::move(unit), request, maker<RewardedInterstitialAd>(), typed<RewardedInterstitialAd>(std::move(completion)));
}

void RewardedInterstitialAd::show(RewardCallback on_earned) { show_ad(std::move(on_earned)); }

}  // namespace kits::ads_sdk
