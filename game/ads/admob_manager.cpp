// Start-up of the ad-network manager: format set-up, memory rule, consent, initialisation,
// identifiers, preloading, remote-configuration placeholders and the status line.
#include "game/ads/admob_manager.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/app_statics.h"
#include "engine/core/engine.h"
#include "engine/core/file_access.h"
#include "engine/core/log.h"
#include "kits/ads_sdk/consent_information.h"
#include "kits/ads_sdk/mobile_ads.h"
#include "game/ads/ads_controller.h"
#include "game/ads/consent_controller.h"
#include "game/ads/full_screen_formats.h"

bool                AdmobManager::DictUpdated = false;
// Three states: empty means not started or failed, false means under way, true means complete.
std::optional<bool> AdmobManager::_isInitialized;

// These statics outlive a manager object. If _isInitialized kept its value,
// InitializeGoogleMobileAds would return at once for the next manager and its completion work
// would not run.
static engine::AppStatic reset_manager_statics{[] {
    AdmobManager::DictUpdated    = false;
    AdmobManager::_isInitialized = std::nullopt;
}};

namespace {

const char* const kTestBannerId               = "ca-app-pub-3940256099942544/6300978111";
const char* const kTestAppOpenId              = "ca-app-pub-3940256099942544/9257395921";

// The cast to unsigned char matters because std::isspace is undefined for negative values. For a
// text of blanks alone, first meets last and the result is empty.
std::string trimmed(const std::string& text) {
    auto is_blank = [](unsigned char c) { return std::isspace(c) != 0; };
    std::size_t first = 0;
    std::size_t last  = text.size();
    while (first < last && is_blank(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && is_blank(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

// Copies the file's identifiers for one format into the records' ANDROID strings, slot by slot.
// Answers false when the file lacks the format or an entry for one of the slots.
template <class Record>
bool take_identifiers(const nlohmann::json& file, const char* format, std::vector<Record>& records) {
    // A format without slots needs no entry in the file, so its absence does not count as
    // incomplete.
    if (records.empty()) return true;
    auto it = file.find(format);
    if (it == file.end() || !it->is_array()) return false;
    // A gap does not end the loop. With three slots and two strings in the file, slots 0 and 1 are
    // filled and the answer is false; entries beyond the last slot are ignored.
    bool complete = true;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i < it->size() && (*it)[i].is_string())
            records[i].ANDROID = (*it)[i].template get<std::string>();
        else
            complete = false;
    }
    return complete;
}

}  // namespace

// --- start-up

void AdmobManager::StartFunctions() {
    kits::ads_sdk::MobileAds::current().set_pause_on_background(true);
    kits::ads_sdk::MobileAds::current().set_events_on_main_thread(true);
    // With remote configuration on and test mode off, start-up ends here: no slots are prepared
    // and consent is not gathered on this path.
    if (_UseRemoteConfig && !_TestMode) {
        PrintStatus("Import Firebase RemoteConfig", false);
        return;
    }
    // The slots come first, because InitiliazeAdUnits later takes its loop counts from the
    // identifier lists sized here.
    StartStuff();
    InitiliazeStuff();
}

void AdmobManager::StartStuff() {
    Start_Banner();
    Start_Interstitial();
    Start_Rewarded();
    Start_RewardedInterstitial();
    Start_AppOpen();
}

void AdmobManager::InitiliazeStuff() {
    deviceRam = static_cast<float>(engine().device().memory_mb());
    // The device reports megabytes and the limit is in gigabytes: a limit of 2 becomes 2048, so
    // 1900 stops here while exactly 2048 goes on. Stopping here skips both consent and SDK
    // initialisation.
    if (StopShowingAdsOnLowEndDevices && deviceRam < static_cast<float>(minRamSize_GB) * 1024.0f) {
        lowRam = true;
        return;
    }
    Start_UserConsent();
}

void AdmobManager::Start_UserConsent() {
    // When consent already allows ads, initialisation does not wait for the consent round. That
    // round still runs, and its own attempt to initialise is then turned away by the
    // _isInitialized check.
    if (consent_allows_ads()) InitializeGoogleMobileAds();
    InitializeGoogleMobileAdsConsent();
}

void AdmobManager::InitializeGoogleMobileAdsConsent() {
    PrintStatus("Google Mobile Ads gathering consent.", false);
    if (!_consentController) {
        engine::log_error("AdmobManager: _consentController is not set; consent cannot be gathered and ads stay off");
        return;
    }
    // The answer may come after this object is gone, so the callback holds a Ref and tests it
    // before touching anything.
    engine::Ref<AdmobManager> self(this);
    _consentController->GatherConsent([self](std::optional<std::string> error) {
        if (!self) return;
        if (error)
            self->PrintStatus("Failed to gather consent with error: " + *error, false);
        else
            self->PrintStatus("Google Mobile Ads consent updated.", false);
        // Checked after an error too: a failed update does not by itself rule out that ads may be
        // requested.
        if (self->consent_allows_ads()) self->InitializeGoogleMobileAds();
    });
}

void AdmobManager::InitializeGoogleMobileAds() {
    // Tests for the presence of a value, not for true, so a second call is refused while the first
    // is still under way as well as after it succeeded.
    if (_isInitialized.has_value()) return;
    _isInitialized = false;
    PrintStatus("Google Mobile Ads Initializing.", false);
    engine::Ref<AdmobManager> self(this);
    kits::ads_sdk::MobileAds::current().initialize(handoff().wrap<const kits::ads_sdk::InitStatus*>([self](const kits::ads_sdk::InitStatus* status) {
        if (self) self->OnInitializationComplete(status);
    }));
    // Test mode starts preloading without waiting for the completion callback. Otherwise
    // preloading waits for OnInitializationComplete, and just the request configuration is set
    // here.
    if (_TestMode)
        start_routine(InitiliazeAdUnits(), "InitiliazeAdUnits");
    else if (consent_allows_ads())
        kits::ads_sdk::MobileAds::current().set_request_configuration(
            {.child_directed = false, .under_age_of_consent = false, .publisher_first_party_id = true});
}

void AdmobManager::OnInitializationComplete(const kits::ads_sdk::InitStatus* status) {
    if (status) {
        _isInitialized = true;
        PrintStatus("Google Mobile Ads initialization complete.", false);
    } else {
        // Empty rather than false, because InitializeGoogleMobileAds returns early on either value
        // and a retry would be blocked.
        _isInitialized = std::nullopt;
        PrintStatus("Google Mobile Ads initialization failed.", false);
    }
    start_routine(InitiliazeAdUnits(), "InitiliazeAdUnits");
    // A retried initialisation completes again; the handler is added once.
    if (app_state_listener_ == 0) {
        engine::Ref<AdmobManager> self(this);
        app_state_listener_ = kits::ads_sdk::MobileAds::current().on_app_state_changed.add(handoff().wrap<kits::ads_sdk::AppState>([self](kits::ads_sdk::AppState state) {
            if (self) self->OnAppStateChanged(state);
        }));
    }
    LoadAppOpenAd();
}

// Waits one real second before each request, so the loads are spread out instead of starting
// together. Two interstitial, one rewarded and one rewarded interstitial slot are requested after
// about 1, 2, 3 and 4 seconds. A format without slots adds no wait.
engine::Routine AdmobManager::InitiliazeAdUnits() {
    for (int i = 0; i < static_cast<int>(InterstitialAdId.size()); ++i) {
        co_await engine::real_seconds(1);
        RequestAndLoadInterstitialAd(i);
    }
    for (int i = 0; i < static_cast<int>(RewardedAdId.size()); ++i) {
        co_await engine::real_seconds(1);
        RequestAndLoadRewardedAd(i);
    }
    for (int i = 0; i < static_cast<int>(RewardedInterstitialAdId.size()); ++i) {
        co_await engine::real_seconds(1);
        RequestAndLoadRewarded_InterstitalAd(i);
    }
    co_await engine::next_frame();
}

game_ads::MainThreadHandoff AdmobManager::handoff() { return game_ads::MainThreadHandoff(engine()); }

// Asked afresh on each call rather than stored, so the check after gathering consent sees the new
// answer.
bool AdmobManager::consent_allows_ads() const { return kits::ads_sdk::ConsentInformation::current().can_request_ads(); }

void AdmobManager::on_destroy() {
    // At the end of the run the SDK may already be gone; then there is nothing to remove from.
    if (auto* ads = engine().service<kits::ads_sdk::MobileAds>(); ads && app_state_listener_ != 0)
        ads->on_app_state_changed.remove(app_state_listener_);
    // Zero stands for no handler added; resetting it keeps a repeated call from removing the same
    // handler twice.
    app_state_listener_ = 0;
}

// --- formats and identifiers

void AdmobManager::Start_Banner() {
    // The list gets its length here, one entry per configured unit; both identifier functions
    // below rely on that length. The views are set up last, once the identifiers are in place.
    _BannerAdId.assign(_BannerAdUnit.size(), std::string());
    if (_TestMode)
        InitializeTestBannerAdIds();
    else
        InitializeRealBannerAdIds();
    InitializeBannerViews();
}

// The slot formats start alike: one identifier per configured slot, test or configured, and an
// empty ad per slot.
template <class Format>
void AdmobManager::start_slots(const Format& format) {
    (this->*format.ids).assign((this->*format.units).size(), std::string());
    // Both branches fill the identifier list at the length just set from the units. The ad list is
    // sized from it afterwards, so index i means the same slot in all three. Running this again
    // empties the ad slots.
    if (_TestMode)
        use_test_ids(format);
    else
        use_configured_ids(format);
    (this->*format.ads).assign((this->*format.ids).size(), nullptr);
}

template <class Format>
void AdmobManager::use_test_ids(const Format& format) {
    auto& ids = this->*format.ids;
    // Keeps the slot count and gives each slot the same identifier.
    ids.assign(ids.size(), format.test_id);
}

// Configured identifiers come from the settings file. Without usable settings the published test
// identifiers stand in, so a misconfigured build never requests with empty identifiers.
template <class Format>
void AdmobManager::use_configured_ids(const Format& format) {
    read_ad_unit_settings();
    if (!ad_unit_settings_usable_) return use_test_ids(format);
    auto&       ids   = this->*format.ids;
    const auto& units = this->*format.units;
    // Indexing units by the size of ids is in range because start_slots sized ids from units. The
    // trimming drops stray blanks around an identifier in the file.
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = trimmed(units[i].ANDROID);
}

void AdmobManager::Start_Interstitial() { start_slots(kInterstitialFormat); }
void AdmobManager::Start_Rewarded() { start_slots(kRewardedFormat); }
void AdmobManager::Start_RewardedInterstitial() { start_slots(kRewardedInterstitialFormat); }

void AdmobManager::Start_AppOpen() {
    if (_TestMode)
        InitializeTestAppOpenAdId();
    else
        InitializeRealAppOpenAdId();
    // Needs the identifier chosen just above. OnInitializationComplete asks for this ad again.
    LoadAppOpenAd();
}

void AdmobManager::InitializeTestBannerAdIds() { _BannerAdId.assign(_BannerAdId.size(), kTestBannerId); }
void AdmobManager::InitializeTestAppOpenAdId() { _AppOpenAdId = kTestAppOpenId; }

// Start_Banner runs first in StartStuff, so outside test mode this is normally the call that reads
// the file for all the formats; the later ones reuse its result.
void AdmobManager::InitializeRealBannerAdIds() {
    read_ad_unit_settings();
    if (!ad_unit_settings_usable_) return InitializeTestBannerAdIds();
    for (std::size_t i = 0; i < _BannerAdId.size(); ++i) _BannerAdId[i] = trimmed(_BannerAdUnit[i].ANDROID);
}


void AdmobManager::InitializeRealAppOpenAdId() {
    read_ad_unit_settings();
    if (!ad_unit_settings_usable_) return InitializeTestAppOpenAdId();
    _AppOpenAdId = trimmed(_AppOpenAdUnit.ANDROID);
}

// A bound far beyond any real list of identifiers, so a device or a huge file is refused.
static constexpr std::size_t kMaxAdUnitsBytes = 1024 * 1024;

// The settings file holds one list of identifiers per format and one app-open identifier:
//   {"banner": [...], "interstitial": [...], "rewarded": [...], "rewarded_interstitial": [...],
//    "app_open": "..."}
// Entry i fills slot i of the scene's configuration; the scene decides how many slots there are.
void AdmobManager::read_ad_unit_settings() {
    // The flag is set before the attempt, so a failure is remembered too: the error is logged
    // once, and a corrected file is not picked up by the same object.
    if (ad_unit_settings_read_) return;
    ad_unit_settings_read_ = true;
    const auto& folder = engine().config().data_dir;
    const auto  path   = folder / kAdUnitsFile;
    std::error_code ec;
    // An empty folder would turn the path into one relative to the working directory.
    // symlink_status does not follow links, so a dangling link is not reported as missing but goes
    // on to the reader, which gives its own error.
    if (folder.empty() || std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        engine::log_error(std::string("AdmobManager: test mode is off but the ad-unit settings file '") +
                          kAdUnitsFile + "' is missing from the data folder; using the test ad units");
        return;
    }
    std::string error;
    auto        text = engine::read_regular_file(path, kMaxAdUnitsBytes, error);
    if (!text) {
        engine::log_error("AdmobManager: the ad-unit settings cannot be read (" + error + "); using the test ad units");
        return;
    }
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // checked next.
    auto file = nlohmann::json::parse(*text, nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        engine::log_error(std::string("AdmobManager: '") + kAdUnitsFile +
                          "' is not a JSON object; using the test ad units");
        return;
    }
    // The chain stops at the first incomplete format, leaving later ones uncopied. Records already
    // overwritten do no harm here, since the identifier functions ignore them while
    // ad_unit_settings_usable_ is false.
    bool complete = take_identifiers(file, "banner", _BannerAdUnit) &&
                    take_identifiers(file, "interstitial", _InterstitialAdUnit) &&
                    take_identifiers(file, "rewarded", _RewardedAdUnit) &&
                    take_identifiers(file, "rewarded_interstitial", _RewardedInterstitalAdUnit);
    auto app_open = file.find("app_open");
    // Unlike the lists, which may be absent for a format without slots, this string is always
    // required.
    if (app_open == file.end() || !app_open->is_string())
        complete = false;
    else
        _AppOpenAdUnit.ANDROID = app_open->get<std::string>();
    if (!complete) {
        engine::log_error(std::string("AdmobManager: '") + kAdUnitsFile +
                          "' lacks an identifier for a configured slot (lists \"banner\", \"interstitial\", "
                          "\"rewarded\", \"rewarded_interstitial\" and the string \"app_open\"); using the test ad units");
        return;
    }
    // Reached only when nothing is lacking, so it is all or nothing: one missing rewarded entry
    // puts the banners on test identifiers as well.
    ad_unit_settings_usable_ = true;
}

// --- remote-configuration placeholders: remote configuration is absent from the game

void AdmobManager::RemoteConfigUpdate() {
    if (_UseRemoteConfig && !_TestMode) PrintStatus("Import Firebase RemoteConfig Or Check if TextMode is Active", false);
}

// Goes straight to the error log, so unlike the PrintStatus messages it appears whatever DebugMode
// says.
void AdmobManager::JsonDataUpdate() { engine::log_error("Import Firebase RemoteConfig"); }

void AdmobManager::AssignRemoteConfigValues() { PrintStatus("Remote Config AssignRemoteConfigValues assigned", false); }

void AdmobManager::StartRemoteConfigAdUnits() {}

void AdmobManager::UpdateJsonData() {}

// --- status line

void AdmobManager::PrintStatus(std::string _string, bool /*errorLog*/) {
    // Messages are dropped while there is no AdsController or its DebugMode is off. Problems that
    // must always show are therefore logged with engine::log_error instead; the second parameter
    // has no effect.
    if (AdsController::Instance && AdsController::Instance->DebugMode) engine::log_info(_string);
}
