/*
 * Ties the shared full-screen load and show path to the rewarded format, handing load_ad a maker
 * for this class and a completion wrapped for its type.
 */
#include "kits/ads_sdk/rewarded_ad.h"

namespace kits::ads_sdk {

RewardedAd::RewardedAd(Key key, Network& network, std::string unit, std::string response_id)
    : FullScreenAd(key, network, AdFormat::rewarded, std::move(unit), std::move(response_id)) {}

void RewardedAd::load(std::string unit, const AdRequest& request, LoadCompletion completion) {
    load_ad(AdFormat::rewarded, std::move(unit), request, maker<RewardedAd>(), typed<RewardedAd>(std::move(completion)));
}

void RewardedAd::show(RewardCallback on_earned) { show_ad(std::move(on_earned)); }

}  // namespace kits::ads_sdk
