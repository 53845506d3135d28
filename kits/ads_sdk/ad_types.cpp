/*
 * Turns the ad records into text for logs and history. The returned names are string literals, so
 * callers never free them.
 */
#include "kits/ads_sdk/ad_types.h"

namespace kits::ads_sdk {

const char* format_name(AdFormat format) {
    switch (format) {
        case AdFormat::banner: return "banner";
        case AdFormat::interstitial: return "interstitial";
        case AdFormat::rewarded: return "rewarded";
        case AdFormat::rewarded_interstitial: return "rewarded_interstitial";
        case AdFormat::app_open: return "app_open";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}

// Any value other than Foreground reads as "Background".
const char* app_state_name(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

std::string AdError::to_string() const {
    return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
}

}  // namespace kits::ads_sdk
