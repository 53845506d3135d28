// Full-screen formats of the ad-network manager: per-slot loads, shows, event handlers, revenue
// and show reports, and the guard that keeps two full-screen ads from overlapping.
#include "game/ads/admob_manager.h"

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/log.h"
#include "kits/ads_sdk/interstitial_ad.h"
#include "kits/ads_sdk/rewarded_ad.h"
#include "kits/ads_sdk/rewarded_interstitial_ad.h"
#include "game/services/firebase_analytics_handler.h"

namespace {

const char* const kLowRam = "LowRAM so returning without destroy banner";

template <class T>
bool in_range(int index, const std::vector<T>& list) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

void run(const AdmobManager::AdCallback& callback) {
    if (callback) callback();
}

// The reward step of one show: it pays the player once, however often the SDK reports the
// reward (the SDK may call on its own thread, hence the atomic flag).
kits::ads_sdk::FullScreenAd::RewardCallback pay_once(AdmobManager::AdCallback reward) {
    auto paid = std::make_shared<std::atomic<bool>>(false);
    return [reward = std::move(reward), paid](const kits::ads_sdk::Reward&) {
        if (paid->exchange(true)) return engine::log_warning("Ad SDK reported a second reward for one show; ignored");
        run(reward);
    };
}

// The paid value as reported: its low 32 bits read as a signed integer.
std::string low_32_bits(std::int64_t micros) {
    return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(micros))));
}

}  // namespace

bool AdmobManager::AnyFullScreenAdShowing() const {
    return isShowingAppopen || isShowingInterstitial || isShowingRewarded || isShowingRewardedInterstitial;
}

bool AdmobManager::AnyFullScreenAdShowing_Admob() const { return AnyFullScreenAdShowing(); }

bool AdmobManager::interstitial_ready(int index) const {
    return in_range(index, _interstitialAd) && _interstitialAd[index] && _interstitialAd[index]->can_show();
}

bool AdmobManager::rewarded_ready(int index) const {
    return in_range(index, _rewardedAd) && _rewardedAd[index] && _rewardedAd[index]->can_show();
}

bool AdmobManager::rewarded_interstitial_ready(int index) const {
    return in_range(index, _rewardedInterstitialAd) && _rewardedInterstitialAd[index] &&
           _rewardedInterstitialAd[index]->can_show();
}

void AdmobManager::ReportRevenue(const kits::ads_sdk::AdValue* value, const std::string& label) {
    if (!value) {
        PrintStatus("AdValue is null in OnAdPaid callback.", false);
        return;
    }
    if (!FirebaseAnalyticsHandler::Instance) return;
    FirebaseAnalyticsHandler::Instance->LogFirebaseEvent("adValue.CurrencyCode = " + value->currency_code,
                                                         ", adValue.Value = " + low_32_bits(value->value_micros),
                                                         label);
}

// --- interstitial

void AdmobManager::RequestAndLoadInterstitialAd(int index) {
    if (lowRam) return PrintStatus(kLowRam, false);
    if (_InterstitialAdUnit.empty()) return;
    if (!in_range(index, InterstitialAdId) || !in_range(index, _interstitialAd))
        return PrintStatus("_interstitialAd " + std::to_string(index) + " is Out of bound", false);
    if (_interstitialAd[index]) {
        _interstitialAd[index]->destroy();
        _interstitialAd[index] = nullptr;
    }
    engine::Ref<AdmobManager> self(this);
    kits::ads_sdk::InterstitialAd::load(
        InterstitialAdId[index], CreateAdRequest(),
        [self, index](std::shared_ptr<kits::ads_sdk::InterstitialAd> ad, const kits::ads_sdk::AdError* error) {
            if (!self) return;
            const std::string slot = std::to_string(index);
            if (error)
                return self->PrintStatus("Interstitial ad " + slot + " failed to load an ad with error : " + error->to_string(), false);
            if (!ad)
                return self->PrintStatus("Unexpected error: Interstitial ad  " + slot + " load event fired with null ad and null error.", false);
            if (!in_range(index, self->_interstitialAd)) return;
            self->_interstitialAd[index] = ad;
            self->RegisterEventHandlers(ad, index);
        });
}

void AdmobManager::ShowInterstitialAd(int index) {
    if (lowRam) return PrintStatus(kLowRam, false);
    if (_InterstitialAdUnit.empty()) return PrintStatus("_InterstitialAdUnit is Null", false);
    if (AnyFullScreenAdShowing()) return PrintStatus("AnyFullScreenAdShowing == true", false);
    if (!in_range(index, _interstitialAd))
        return PrintStatus("Interstitial Ad " + std::to_string(index) + " is Out of bound", false);
    if (interstitial_ready(index)) {
        _interstitialAd[index]->show();
        isShowingInterstitial = true;
        FullScreenAd_Shown.invoke();
        return;
    }
    RequestAndLoadInterstitialAd(index);
    PrintStatus("Interstitial ad " + std::to_string(index) + " is not ready yet.", false);
}

void AdmobManager::DestroyInterstitialAd(int index) {
    if (lowRam) return PrintStatus(kLowRam, false);
    if (_InterstitialAdUnit.empty()) return PrintStatus("_InterstitialAdUnit is Null", false);
    if (!in_range(index, _interstitialAd) || !_interstitialAd[index]) return;
    _interstitialAd[index]->destroy();
    _interstitialAd[index] = nullptr;
}

void AdmobManager::RegisterEventHandlers(const std::shared_ptr<kits::ads_sdk::InterstitialAd>& ad, int index) {
    engine::Ref<AdmobManager> self(this);
    const std::string         slot = std::to_string(index);
    ad->on_paid.add([self, index](const kits::ads_sdk::AdValue* value) {
        if (!self) return;
        const std::string id = in_range(index, self->InterstitialAdId) ? self->InterstitialAdId[index] : std::string();
        self->ReportRevenue(value, ", Formate = Interstitial, Interstitial Ad Id = " + id);
    });
    ad->on_opened.add([self]() {
        if (self) self->isShowingInterstitial = true;
    });
    ad->on_closed.add([self, index, slot]() {
        if (!self) return;
        self->RequestAndLoadInterstitialAd(index);
        self->isShowingInterstitial = false;
        self->FullScreenAd_Closed.invoke();
        self->PrintStatus("Interstitial ad " + slot + " full screen content closed. ", false);
    });
    ad->on_failed_to_open.add([self, index, slot](const kits::ads_sdk::AdError& error) {
        if (!self) return;
        self->RequestAndLoadInterstitialAd(index);
        self->isShowingInterstitial = false;
        self->FullScreenAd_Closed.invoke();
        self->PrintStatus("Interstitial ad " + slot + " failed to open full screen content with error : " + error.to_string(), false);
    });
}

// --- rewarded

void AdmobManager::RequestAndLoadRewardedAd(int index) {
    if (lowRam) return PrintStatus(kLowRam, false);
    if (_RewardedAdUnit.empty()) return PrintStatus("_RewardedAdUnit is Null", false);
    if (!in_range(index, RewardedAdId) || !in_range(index, _rewardedAd))
        return PrintStatus("Rewarded Ad " + std::to_string(index) + " is Out of bound", false);
    if (_rewardedAd[index]) {
        _rewardedAd[index]->destroy();
        _rewardedAd[index] = nullptr;
    }
    engine::Ref<AdmobManager> self(this);
    kits::ads_sdk::RewardedAd::load(
        RewardedAdId[index], CreateAdRequest(),
        [self, index](std::shared_ptr<kits::ads_sdk::RewardedAd> ad, const kits::ads_sdk::AdError* error) {
            if (!self) return;
            if (error) return self->PrintStatus("Rewarded ad failed to load an ad with error : " + error->to_string(), false);
            if (!ad) return self->PrintStatus("Unexpected error: Rewarded load event fired with null ad and null error.", false);
            if (!in_range(index, self->_rewardedAd)) return;
            self->_rewardedAd[index] = ad;
            self->RegisterEventHandlers(ad, index);
        });
}

void AdmobManager::ShowRewardedAd(int index, AdCallback _reward, AdCallback _failed) {
    if (lowRam) return PrintStatus(kLowRam, false);
    if (_RewardedAdUnit.empty()) return PrintStatus("_RewardedAdUnit is Null", false);
    if (AnyFullScreenAdShowing()) return PrintStatus("AnyFullScreenAdShowing == true", false);
    if (!in_range(index, _rewardedAd)) return run(_failed);
    if (rewarded_ready(index)) {
        _rewardedAd[index]->show(pay_once(_reward));
        isShowingRewarded = true;
        FullScreenAd_Shown.invoke();
        return;
    }
    run(_failed);
    RequestAndLoadRewardedAd(index);
}

void AdmobManager::DestroyRewardedlAd(int index) {
    if (lowRam) return PrintStatus(kLowRam, false);
    if (_RewardedAdUnit.empty()) return PrintStatus("_RewardedAdUnit is Null", false);
    if (!in_range(index, _rewardedAd) || !_rewardedAd[index]) return;
    _rewardedAd[index]->destroy();
    _rewardedAd[index] = nullptr;
}

void AdmobManager::RegisterEventHandlers(const std::shared_ptr<kits::ads_sdk::RewardedAd>& ad, int index) {
    engine::Ref<AdmobManager> self(this);
    ad->on_paid.add([self, index](const kits::ads_sdk::AdValue* value) {
        if (!self) return;
        const std::string id = in_range(index, self->RewardedAdId) ? self->RewardedAdId[index] : std::string();
        self->ReportRevenue(value, ", Formate = Rewarded video, Rewarded Ad Id = " + id);
    });
    ad->on_opened.add([self]() {
        if (!self) return;
        self->isShowingRewarded = true;
        self->PrintStatus("Rewarded ad full screen content opened.", false);
    });
    ad->on_closed.add([self, index]() {
        if (!self) return;
        self->isShowingRewarded = false;
        self->FullScreenAd_Closed.invoke();
        self->RequestAndLoadRewardedAd(index);
        self->PrintStatus("Rewarded ad full screen content closed.", false);
    });
    ad->on_failed_to_open.add([self, index](const kits::ads_sdk::AdError& error) {
        if (!self) return;
        self->isShowingRewarded = false;
        self->FullScreenAd_Closed.invoke();
        self->RequestAndLoadRewardedAd(index);
        self->PrintStatus("Rewarded ad failed to open full screen content with error : " + error.to_string(), false);
    });
}

// --- rewarded interstitial

void AdmobManager::RequestAndLoadRewarded_InterstitalAd(int index) {
    if (lowRam) return PrintStatus(kLowRam, false);
    if (_RewardedInterstitalAdUnit.empty()) return PrintStatus("_RewardedInterstitalAdUnit is Null", false);
    if (!in_range(index, RewardedInterstitialAdId) || !in_range(index, _rewardedInterstitialAd)) return;
    if (_rewardedInterstitialAd[index]) {
        _rewardedInterstitialAd[index]->destroy();
        _rewardedInterstitialAd[index] = nullptr;
    }
    engine::Ref<AdmobManager> self(this);
    kits::ads_sdk::RewardedInterstitialAd::load(
        RewardedInterstitialAdId[index], CreateAdRequest(),
        [self, index](std::shared_ptr<kits::ads_sdk::RewardedInterstitialAd> ad, const kits::ads_sdk::AdError* error) {
            if (!self) return;
            if (error) return self->PrintStatus("RewardedInterstital ad failed to load with error: " + error->message, false);
            if (!ad) return self->PrintStatus("RewardedInterstital ad failed to load.", false);
            if (!in_range(index, self->_rewardedInterstitialAd)) return;
            self->_rewardedInterstitialAd[index] = ad;
            self->RegisterEventHandlers(ad, index);
        });
}

void AdmobManager::ShowRewardedInterstitalAd(int index, AdCallback _reward, AdCallback _failed) {
    if (lowRam) return PrintStatus(kLowRam, false);
    if (_RewardedInterstitalAdUnit.empty()) return PrintStatus("_RewardedInterstitalAdUnit is Null", false);
    if (AnyFullScreenAdShowing()) return PrintStatus("AnyFullScreenAdShowing == true", false);
    if (!in_range(index, _rewardedInterstitialAd)) {
        run(_failed);
        RequestAndLoadRewarded_InterstitalAd(index);  // out of range: does nothing
        return PrintStatus("Rewarded_Interstitalad is not ready yet, failed.", false);
    }
    if (rewarded_interstitial_ready(index)) {
        _rewardedInterstitialAd[index]->show(pay_once(_reward));
        isShowingRewardedInterstitial = true;
        FullScreenAd_Shown.invoke();
        if (FirebaseAnalyticsHandler::Instance)
            FirebaseAnalyticsHandler::Instance->LogFirebaseEvent(
                "Ad Action = Show", ", Ad Type = RewardedInterstitial ",
                ", RewardedInterstitial Ad Id = " + RewardedInterstitialAdId[index]);
        return;
    }
    run(_failed);
    RequestAndLoadRewarded_InterstitalAd(index);
}

void AdmobManager::DestroyRewarded_InterstitalAd(int index) {
    if (lowRam) return PrintStatus(kLowRam, false);
    if (_RewardedInterstitalAdUnit.empty()) return PrintStatus("_RewardedInterstitalAdUnit is Null", false);
    if (!in_range(index, _rewardedInterstitialAd) || !_rewardedInterstitialAd[index]) return;
    _rewardedInterstitialAd[index]->destroy();
    _rewardedInterstitialAd[index] = nullptr;
}

void AdmobManager::RegisterEventHandlers(const std::shared_ptr<kits::ads_sdk::RewardedInterstitialAd>& ad, int index) {
    engine::Ref<AdmobManager> self(this);
    ad->on_paid.add([self, index](const kits::ads_sdk::AdValue* value) {
        if (!self) return;
        const std::string id =
            in_range(index, self->RewardedInterstitialAdId) ? self->RewardedInterstitialAdId[index] : std::string();
        self->ReportRevenue(value, ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = " + id);
    });
    ad->on_opened.add([self]() {
        if (!self) return;
        self->isShowingRewardedInterstitial = true;
        self->PrintStatus("Rewarded interstitial ad full screen content opened.", false);
    });
    ad->on_closed.add([self, index]() {
        if (!self) return;
        self->isShowingRewardedInterstitial = false;
        self->FullScreenAd_Closed.invoke();
        self->RequestAndLoadRewarded_InterstitalAd(index);
        self->PrintStatus("Rewarded interstitial ad full screen content closed.", false);
    });
    ad->on_failed_to_open.add([self, index](const kits::ads_sdk::AdError& error) {
        if (!self) return;
        self->isShowingRewardedInterstitial = false;
        self->FullScreenAd_Closed.invoke();
        self->RequestAndLoadRewarded_InterstitalAd(index);
        self->PrintStatus("Rewarded interstitial ad failed to open full screen content with error : " + error.to_string(), false);
    });
}
