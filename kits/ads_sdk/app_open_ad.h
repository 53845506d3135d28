#pragma once
// An app-open ad: a full-screen ad shown when the player comes back to the game.
#include <functional>
#include <memory>
#include <string>

#include "kits/ads_sdk/full_screen_ad.h"

namespace kits::ads_sdk {

class AppOpenAd : public FullScreenAd {
public:
    // Called once, on the delivery thread: with the loaded ad, or with the error, or (rarely)
    // with neither.
    using LoadCompletion = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;

    AppOpenAd(Key key, Network& network, std::string unit, std::string response_id);

    // Requests an ad for the ad unit; answers after the network's latency.
    static void load(std::string unit, const AdRequest& request, LoadCompletion completion);
    // Shows the ad; a show that fails raises on_failed_to_open instead.
    void show();
};

}  // namespace kits::ads_sdk
