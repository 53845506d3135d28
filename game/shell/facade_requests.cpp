/*
 * Sends each banner or interstitial request to the one ad facade, looked up anew on every call.
 * The three functions share a lookup that returns null after logging the skipped request, so
 * callers need no check of their own.
 */
#include "game/shell/facade_requests.h"

#include <string>

#include "engine/core/log.h"
#include "game/ads/ads_controller.h"

namespace shell {

namespace {

AdsController* facade(const char* request) {
    if (AdsController* ads = AdsController::Instance.get()) return ads;
    engine::log_warning(std::string("No ad facade in this run; skipped: ") + request);
    return nullptr;
}

}  // namespace

void show_banner(int slot) {
    if (auto* ads = facade("show banner")) ads->ShowBannerAd_Admob(slot);
}

void hide_banner(int slot) {
    if (auto* ads = facade("hide banner")) ads->HideBannerAd_Admob(slot);
}

void show_interstitial() {
    if (auto* ads = facade("interstitial")) ads->ShowInterstitialAd_Admob();
}

}  // namespace shell
