#pragma once
// A rewarded interstitial: shown at a pause like an interstitial, and it grants a reward.
#include <functional>
#include <memory>
#include <string>

#include "kits/ads_sdk/full_screen_ad.h"

namespace kits::ads_sdk {

class RewardedInterstitialAd : public FullScreenAd {
public:
    // Called once, on the delivery thread: with the loaded ad, or with the error, or (rarely)
    // with neither.
    using LoadCompletion = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const AdError* error)>;

    RewardedInterstitialAd(Key key, Network& network, std::string unit, std::string response_id);

    // Requests an ad for the ad unit; answers after the network's latency.
    static void load(std::string unit, const AdRequest& request, LoadCompletion completion);
    // Shows the ad; on_earned runs with the reward when the player has watched it through
    // (before on_closed). A show that fails raises on_failed_to_open instead.
    void show(RewardCallback on_earned);
};

}  // namespace kits::ads_sdk
