#pragma once
// The ad-network manager: holds the ad-unit configuration of every format, applies the memory
// rule, gathers consent, initialises the ad SDK, preloads the full-screen formats and then serves
// banners, full-screen ads and the app-open ad. The facade (AdsController) is its only caller.
//
// One class, several sources:
//   admob_manager.cpp             start-up, memory rule, consent, identifiers, preloading,
//                                 remote-configuration placeholders, status lines
//   admob_manager_banners.cpp     banner slots and hiding around full-screen ads
//   admob_manager_fullscreen.cpp  interstitial, rewarded and rewarded-interstitial slots
//   admob_manager_app_open.cpp    the app-open ad and the app-state rule
//
// Every SDK event is asked for on the main thread at start-up, and every callback handed to the
// SDK goes through a MainThreadHandoff as well, so an SDK that calls on its own thread anyway
// reaches this class only on the main thread: no field here is ever touched by another thread.
#include <any>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/services.h"
#include "game/ads/main_thread_handoff.h"

// The ad SDK's types, declared here so that callers of the manager need not see the SDK.
namespace kits::ads_sdk {
class BannerView;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
class AppOpenAd;
struct AdRequest;
struct AdError;
struct AdValue;
struct InitStatus;
struct BannerSize;
enum class AdPosition : int;  // Top 0, Bottom 1, TopLeft 2, TopRight 3, BottomLeft 4, BottomRight 5, Center 6
enum class AppState : int;
}  // namespace kits::ads_sdk

class ConsentController;

// What a format's operation reports when the low-memory switch makes it return early.
inline constexpr const char* kLowRamNotice = "LowRAM so returning without destroy banner";

class AdmobManager : public engine::Component {
public:
    using AdCallback = std::function<void()>;
    using Notification = engine::Event<>;

    // Ad-unit record of a full-screen format: ANDROID is the identifier in use outside test mode;
    // IOS is kept for the record and read by nothing.
    struct _InterstitialAd {
        std::string ANDROID;
        std::string IOS;
    };
    struct _RewardedAd {
        std::string ANDROID;
        std::string IOS;
    };
    struct _RewardedInterstitalAd {
        std::string ANDROID;
        std::string IOS;
    };
    struct _appOpen {
        std::string ANDROID;
        std::string IOS;
    };

    // Banner slot record: identifier, anchor and requested size.
    struct _bannerAd {
        enum class BannerAdSize : int {
            Banner                 = 0,  // 320 x 50
            MediumRectangle        = 1,  // 300 x 250
            IABBanner              = 2,  // 468 x 60
            Leaderboard            = 3,  // 728 x 90
            adaptiveSize           = 4,  // anchored adaptive, full width
            adaptiveCustomSize_500 = 5,  // anchored adaptive, 500 wide
            collapsible            = 6,  // 320 x 50, requested as collapsible
        };

        std::string                                ANDROID;
        std::string                                IOS;
        kits::ads_sdk::AdPosition                  _AdPosition{};  // Top unless set
        BannerAdSize                               adSize = BannerAdSize::Banner;
        std::shared_ptr<const kits::ads_sdk::BannerSize> _adsize;  // cache filled by _AdSize(); empty if never set

        // The SDK size for adSize, cached in _adsize; an unknown stored value returns the cache.
        std::shared_ptr<const kits::ads_sdk::BannerSize> _AdSize();
    };

    // --- fields, in declaration order
    static bool                          DictUpdated;                       // read by nothing
    engine::Ref<ConsentController>       _consentController;                // runs the gather step
    Notification                         FullScreenAd_Shown;                // a full-screen or app-open ad shows
    Notification                         FullScreenAd_Closed;               // ... closes or fails to open
    bool                                 _UseMediation = false;             // read by nothing
    bool                                 _UseRemoteConfig = false;          // with test mode off, stops start-up
    bool                                 _TestMode = true;                  // test identifiers; set by the facade
    bool                                 StopShowingAdsOnLowEndDevices = false;  // turns the memory rule on
    int                                  minRamSize_GB = 1;                 // memory threshold, whole GiB
    float                                deviceRam = 0.0f;                  // system memory in MiB at start-up
    bool                                 lowRam = false;                    // every ad operation stops early
    std::map<std::string, std::any>      tempdict;                          // read by nothing
    static std::optional<bool>           _isInitialized;                    // none: not started/failed; false: under way
    int                                  bannerInc = 0;                     // read by nothing
    bool                                 HideBannerWhenShowingFullScreenAd = false;
    std::vector<std::shared_ptr<kits::ads_sdk::BannerView>> _bannerViews;   // per slot, or empty
    std::vector<bool>                    _bannerLoaded;                     // the view has loaded an ad
    std::vector<bool>                    _bannerShowing;                    // the game wants it visible
    std::vector<bool>                    _bannerShowingForAllADs;           // hidden for a full-screen ad
    std::vector<std::string>             _BannerAdId;                       // identifier in use per slot
    std::vector<_bannerAd>               _BannerAdUnit;                     // slot configuration
    std::vector<std::shared_ptr<kits::ads_sdk::InterstitialAd>> _interstitialAd;
    std::vector<std::string>             InterstitialAdId;
    bool                                 isShowingInterstitial = false;
    std::vector<_InterstitialAd>         _InterstitialAdUnit;
    std::vector<std::shared_ptr<kits::ads_sdk::RewardedAd>> _rewardedAd;
    std::vector<std::string>             RewardedAdId;
    bool                                 isShowingRewarded = false;
    std::vector<_RewardedAd>             _RewardedAdUnit;
    std::vector<std::shared_ptr<kits::ads_sdk::RewardedInterstitialAd>> _rewardedInterstitialAd;
    std::vector<std::string>             RewardedInterstitialAdId;
    bool                                 isShowingRewardedInterstitial = false;
    std::vector<_RewardedInterstitalAd>  _RewardedInterstitalAdUnit;
    std::chrono::system_clock::duration  TIMEOUT = std::chrono::hours(4);   // life of a loaded app-open ad
    engine::WallClock::TimePoint         _expireTime = engine::WallClock::TimePoint::min();
    std::shared_ptr<kits::ads_sdk::AppOpenAd> _appOpenAd;
    std::string                          _AppOpenAdId;
    bool                                 isShowingAppopen = false;
    bool                                 CanShowAppOpen = true;
    bool                                 CanShowAppOpenAtStartup = true;
    bool                                 HideTopBannersWhenShowingAppOpen = false;
    _appOpen                             _AppOpenAdUnit;
    bool                                 firstrun = false;                  // the first app-state change is skipped

    // Hooks.
    void on_destroy() override;

    // --- start-up
    void StartFunctions();
    void RemoteConfigUpdate();
    void JsonDataUpdate();

    // --- banner slots
    void Show_BannerAd(int index);
    void Hide_BannerAd(int index);
    void Destroy_BannerAd(int index);
    void HideActiveBanners();
    void ShowActiveBanners();
    void HideActiveBannersForAppOpen();
    void ShowActiveBannersForAppOpen();

    // --- full-screen formats
    void RequestAndLoadInterstitialAd(int index);
    void ShowInterstitialAd(int index);
    void DestroyInterstitialAd(int index);
    void RequestAndLoadRewardedAd(int index);
    void ShowRewardedAd(int index, AdCallback _reward, AdCallback _failed);
    void DestroyRewardedlAd(int index);
    void RequestAndLoadRewarded_InterstitalAd(int index);
    void ShowRewardedInterstitalAd(int index, AdCallback _reward, AdCallback _failed);
    void DestroyRewarded_InterstitalAd(int index);

    // --- app-open ad
    void LoadAppOpenAd();
    void ShowAppOpenAdIfAvailable();
    void DestroyAppOpenAd();

    // Slot queries for the facade: ready means an ad is held and the SDK says it can show.
    // An index outside the list is not ready.
    bool interstitial_ready(int index) const;
    bool rewarded_ready(int index) const;
    bool rewarded_interstitial_ready(int index) const;

    // The settings file read at start-up when test mode is off (in the data folder).
    static constexpr const char* kAdUnitsFile = "ad_units.json";

private:
    // Status line: the engine log at information level while the facade's DebugMode is set.
    void PrintStatus(std::string _string, bool errorLog);

    // --- start-up steps
    void StartStuff();
    void InitiliazeStuff();
    void Start_UserConsent();
    void InitializeGoogleMobileAdsConsent();
    void InitializeGoogleMobileAds();
    void OnInitializationComplete(const kits::ads_sdk::InitStatus* status);
    engine::Routine InitiliazeAdUnits();
    void Start_Banner();
    void Start_Interstitial();
    void Start_Rewarded();
    void Start_RewardedInterstitial();
    void Start_AppOpen();
    void InitializeTestBannerAdIds();
    void InitializeRealBannerAdIds();
    void InitializeTestAppOpenAdId();
    void InitializeRealAppOpenAdId();
    void StartRemoteConfigAdUnits();
    void AssignRemoteConfigValues();
    void UpdateJsonData();
    // Reads the configured ANDROID identifiers from the settings file, once, outside test mode.
    void read_ad_unit_settings();
    bool consent_allows_ads() const;
    // Wraps SDK callbacks so that they run on the main thread (main_thread_handoff.h).
    game_ads::MainThreadHandoff handoff();

    // --- banner steps
    void InitializeBannerViews();
    std::shared_ptr<kits::ads_sdk::BannerView> RequestBanner(int index);
    kits::ads_sdk::AdRequest CreateAdRequest();
    void OnBannerAdLoaded(int index);
    void OnBannerAdLoadFailed(const kits::ads_sdk::AdError& error, int index);
    bool banner_slot_valid(int index) const;
    void view_out_of_sight(int index);  // hides the slot's view, flags untouched

    // --- full-screen steps: one path for the three slot formats, each described by a
    // FullScreenFormat (full_screen_formats.h)
    bool AnyFullScreenAdShowing() const;
    bool AnyFullScreenAdShowing_Admob() const;
    template <class Format> void start_slots(const Format& format);
    template <class Format> void use_test_ids(const Format& format);
    template <class Format> void use_configured_ids(const Format& format);
    template <class Format> void request_slot(const Format& format, int index);
    template <class Format> void show_slot(const Format& format, int index, AdCallback _reward, AdCallback _failed);
    template <class Format> void destroy_slot(const Format& format, int index);
    template <class Format> bool slot_ready(const Format& format, int index) const;
    template <class Format, class Ad> void register_slot_events(const Format& format, const std::shared_ptr<Ad>& ad, int index);
    void ReportRevenue(const kits::ads_sdk::AdValue* value, const std::string& label);

    // --- app-open steps
    void OnAppStateChanged(kits::ads_sdk::AppState state);
    void RegisterEventHandlers(const std::shared_ptr<kits::ads_sdk::AppOpenAd>& ad);

    int  app_state_listener_ = 0;    // id on the SDK's app-state notifier, 0 when not added
    bool ad_unit_settings_read_   = false;
    bool ad_unit_settings_usable_ = false;  // the file was read and names every configured slot
};
