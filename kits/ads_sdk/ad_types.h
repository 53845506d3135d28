#pragma once
// Plain records of the simulated ad SDK: formats, screen positions, app states, requests, errors,
// paid values, rewards, the request configuration and the initialisation status.
#include <cstdint>
#include <map>
#include <string>

namespace kits::ads_sdk {

enum class AdFormat : int { banner, interstitial, rewarded, rewarded_interstitial, app_open };
// "banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open" (the history's names).
const char* format_name(AdFormat format);

// Where a banner is anchored on the screen.
enum class AdPosition : int { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// What the app-state notifier reports.
enum class AppState : int { Background = 0, Foreground = 1 };
const char* app_state_name(AppState state);  // "Background", "Foreground"

// An ad request. Extras are string pairs passed to the network as they are
// (a banner asks for a collapsible layout with "collapsible" = "top" or "bottom").
struct AdRequest {
    std::map<std::string, std::string> extras;
};

// A load, show or initialisation failure. Load error codes: see Network.
struct AdError {
    int         code = 0;
    std::string message;
    std::string domain = "sim.ads";
    // "Code: <code>, Message: <message>, Domain: <domain>" (the error's full text).
    std::string to_string() const;
};

// How exact a paid value is.
enum class PaidPrecision : int { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };

// The revenue of one paid event: value in millionths of the currency unit.
struct AdValue {
    PaidPrecision precision = PaidPrecision::Precise;
    std::int64_t  value_micros = 0;
    std::string   currency_code = "USD";
};

// What a rewarded format grants when the player has watched it through.
struct Reward {
    std::string type = "Reward";
    double      amount = 1;
};

// Applies to every ad request made after it is set.
struct RequestConfiguration {
    bool child_directed = false;                // content treated as directed at children
    bool under_age_of_consent = false;          // the user is under the age of consent
    bool publisher_first_party_id = true;       // the publisher's first-party identifier may be used
};

enum class AdapterState : int { NotReady = 0, Ready = 1 };
struct AdapterStatus {
    AdapterState state = AdapterState::NotReady;
    std::string  description;
    double       latency_seconds = 0;
};
// What a successful initialisation reports: one state per mediation adapter, by adapter name.
struct InitStatus {
    std::map<std::string, AdapterStatus> adapters;
};

}  // namespace kits::ads_sdk
