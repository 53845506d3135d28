/*
 * Ties the shared full-screen ad steps to the app-open format. Loading hands the base a maker for
 * this type and the caller's completion; showing passes an empty argument.
 */
#include "kits/ads_sdk/app_open_ad.h"

namespace kits::ads_sdk {

AppOpenAd::AppOpenAd(Key key, Network& network, std::string unit, std::string response_id)
    : FullScreenAd(key, network, AdFormat::app_open, std::move(unit), std::move(response_id)) {}

void AppOpenAd::load(std::string unit, const AdRequest& request, LoadCompletion completion) {
    load_ad(AdFormat::app_open, std::move(unit), request, maker<AppOpenAd>(), typed<AppOpenAd>(std::move(completion)));
}

void AppOpenAd::show() { show_ad({}); }

}  // namespace kits::ads_sdk
