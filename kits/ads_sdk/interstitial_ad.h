#pragma once
// An interstitial: a full-screen ad shown at a pause in the game.
#include <functional>
#include <memory>
#include <string>

#include "kits/ads_sdk/full_screen_ad.h"

namespace kits::ads_sdk {

class InterstitialAd : public FullScreenAd {
public:
    // Called once, on the delivery thread: with the loaded ad, or with the error, or (rarely)
    // with neither.
    using LoadCompletion = std::function<void(std::shared_ptr<InterstitialAd> ad, const AdError* error)>;

    InterstitialAd(Key key, Network& network, std::string unit, std::string response_id);

    // Requests an ad for the ad unit; answers after the network's latency.
    static void load(std::string unit, const AdRequest& request, LoadCompletion completion);
    // Shows the ad; a show that fails raises on_failed_to_open instead.
    void show();
};

}  // namespace kits::ads_sdk
