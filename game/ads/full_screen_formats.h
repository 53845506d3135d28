#pragma once
// The three slot-based full-screen formats of the ad-network manager (interstitial, rewarded,
// rewarded interstitial) as data: where each keeps its slots in the manager, its test identifier
// and settings-file key, and the texts and small order differences of its request, show and event
// steps. One request/show/destroy path in admob_manager_fullscreen.cpp serves all three.
//
// Texts are status lines; an empty text is no line. In a text, {i} stands for the slot number,
// {e} for the error's full text and {m} for the error's message alone.
#include <memory>
#include <string>
#include <vector>

#include "game/ads/admob_manager.h"
#include "kits/ads_sdk/interstitial_ad.h"
#include "kits/ads_sdk/rewarded_ad.h"
#include "kits/ads_sdk/rewarded_interstitial_ad.h"

template <class Ad, class Unit>
struct FullScreenFormat {
    using AdType = Ad;

    std::vector<Unit> AdmobManager::*               units;   // the configured slots
    std::vector<std::string> AdmobManager::*        ids;     // identifier in use per slot
    std::vector<std::shared_ptr<Ad>> AdmobManager::* ads;    // loaded ad per slot, or empty
    bool AdmobManager::*                            showing; // an ad of this format is up
    const char* test_id;        // the ad network's published test identifier
    const char* settings_key;   // the format's list in the ad-unit settings file

    // Request.
    const char* units_missing_on_request;
    const char* out_of_range_on_request;
    const char* load_failed;
    const char* load_empty;     // the load answered with neither an ad nor an error
    // Show and destroy.
    const char* units_missing;
    const char* out_of_range_on_show;  // the failure callback (if any) runs before it
    const char* not_ready;             // after the failure callback and the new request
    const char* show_report_type;      // a show report to analytics, when not empty
    const char* show_report_id_label;
    // Events.
    const char* revenue_label;         // followed by the slot's identifier
    const char* opened;
    const char* closed;
    const char* failed_to_open;
    bool        reload_before_closing; // the next ad is requested before the closed notice
};

using InterstitialFormat =
    FullScreenFormat<kits::ads_sdk::InterstitialAd, AdmobManager::_InterstitialAd>;
using RewardedFormat = FullScreenFormat<kits::ads_sdk::RewardedAd, AdmobManager::_RewardedAd>;
using RewardedInterstitialFormat =
    FullScreenFormat<kits::ads_sdk::RewardedInterstitialAd, AdmobManager::_RewardedInterstitalAd>;

inline const InterstitialFormat kInterstitialFormat{
    &AdmobManager::_InterstitialAdUnit,
    &AdmobManager::InterstitialAdId,
    &AdmobManager::_interstitialAd,
    &AdmobManager::isShowingInterstitial,
    "ca-app-pub-3940256099942544/1033173712",
    "interstitial",
    "",
    "_interstitialAd {i} is Out of bound",
    "Interstitial ad {i} failed to load an ad with error : {e}",
    "Unexpected error: Interstitial ad  {i} load event fired with null ad and null error.",
    "_InterstitialAdUnit is Null",
    "Interstitial Ad {i} is Out of bound",
    "Interstitial ad {i} is not ready yet.",
    "",
    "",
    ", Formate = Interstitial, Interstitial Ad Id = ",
    "",
    "Interstitial ad {i} full screen content closed. ",
    "Interstitial ad {i} failed to open full screen content with error : {e}",
    true,
};

inline const RewardedFormat kRewardedFormat{
    &AdmobManager::_RewardedAdUnit,
    &AdmobManager::RewardedAdId,
    &AdmobManager::_rewardedAd,
    &AdmobManager::isShowingRewarded,
    "ca-app-pub-3940256099942544/5224354917",
    "rewarded",
    "_RewardedAdUnit is Null",
    "Rewarded Ad {i} is Out of bound",
    "Rewarded ad failed to load an ad with error : {e}",
    "Unexpected error: Rewarded load event fired with null ad and null error.",
    "_RewardedAdUnit is Null",
    "",
    "",
    "",
    "",
    ", Formate = Rewarded video, Rewarded Ad Id = ",
    "Rewarded ad full screen content opened.",
    "Rewarded ad full screen content closed.",
    "Rewarded ad failed to open full screen content with error : {e}",
    false,
};

inline const RewardedInterstitialFormat kRewardedInterstitialFormat{
    &AdmobManager::_RewardedInterstitalAdUnit,
    &AdmobManager::RewardedInterstitialAdId,
    &AdmobManager::_rewardedInterstitialAd,
    &AdmobManager::isShowingRewardedInterstitial,
    "ca-app-pub-3940256099942544/5354046379",
    "rewarded_interstitial",
    "_RewardedInterstitalAdUnit is Null",
    "",
    "RewardedInterstital ad failed to load with error: {m}",
    "RewardedInterstital ad failed to load.",
    "_RewardedInterstitalAdUnit is Null",
    "Rewarded_Interstitalad is not ready yet, failed.",
    "",
    ", Ad Type = RewardedInterstitial ",
    ", RewardedInterstitial Ad Id = ",
    ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = ",
    "Rewarded interstitial ad full screen content opened.",
    "Rewarded interstitial ad full screen content closed.",
    "Rewarded interstitial ad failed to open full screen content with error : {e}",
    false,
};
