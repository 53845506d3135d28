/*
 * Binds the shared full-screen load and show to the interstitial format: the maker and completion
 * adapters turn the base-class pointer back into InterstitialAd, and show passes an empty reward
 * callback.
 */
#include "kits/ads_sdk/interstitial_ad.h"

namespace kits::ads_sdk {

InterstitialAd::InterstitialAd(Key key, Network& network, std::string unit, std::string response_id)
    : FullScreenAd(key, network, AdFormat::interstitial, std::move(unit), std::move(response_id)) {}

void InterstitialAd::load(std::string unit, const AdRequest& request, LoadCompletion completion) {
    load_ad(AdFormat::interstitial, std::move(unit), request, maker<InterstitialAd>(), typed<InterstitialAd>(std::move(completion)));
}

void InterstitialAd::show() { show_ad({}); }

}  // namespace kits::ads_sdk
