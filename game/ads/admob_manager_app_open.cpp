// The app-open ad of the ad-network manager: one held ad with a four-hour life, shown at start-up
// and on returns to the foreground.
#include "game/ads/admob_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "kits/ads_sdk/app_open_ad.h"
#include "kits/ads_sdk/mobile_ads.h"
#include "game/ads/ads_controller.h"

namespace {

// Does nothing while the facade or its background image is absent, so the app-open flow also runs
// without a backdrop.
void set_backdrop(bool on) {
    if (AdsController::Instance && AdsController::Instance->BlackBackgroundImage)
        AdsController::Instance->BlackBackgroundImage->set_active(on);
}

}  // namespace

// Starts an asynchronous load and returns at once; the ad arrives in the callback below. A failed
// load leaves _appOpenAd and _expireTime as they were and is not retried here: the next
// ShowAppOpenAdIfAvailable that finds nothing to show asks again.
void AdmobManager::LoadAppOpenAd() {
    PrintStatus("Loading app open ad.", false);
    if (lowRam) return PrintStatus(kLowRamNotice, false);
    if (!CanShowAppOpen) return PrintStatus("CanShowAppOpen =false", false);
    // The load can finish after this component is gone, so the callback tests self before touching
    // any field.
    engine::Ref<AdmobManager> self(this);
    kits::ads_sdk::AppOpenAd::load(
        _AppOpenAdId, CreateAdRequest(),
        handoff().wrap<std::shared_ptr<kits::ads_sdk::AppOpenAd>, const kits::ads_sdk::AdError*>([self](std::shared_ptr<kits::ads_sdk::AppOpenAd> ad, const kits::ads_sdk::AdError* error) {
            if (!self) return;
            if (error) return self->PrintStatus("App open ad failed to load an ad with error : " + error->to_string(), false);
            if (!ad) return self->PrintStatus("Unexpected error: App open ad load event fired with  null ad and null error.", false);
            self->PrintStatus("App open ad loaded ", false);
            self->_appOpenAd  = ad;
            // The life counts from the moment of loading, not of the request: an ad loaded at
            // 10:00 with the default TIMEOUT expires at 14:00.
            self->_expireTime = self->engine().wall_clock().now() + self->TIMEOUT;
            // The handlers must be on the ad before the start-up show two lines down, or its
            // opening and closing would go unnoticed.
            self->RegisterEventHandlers(ad);
            const auto* scene = self->engine().active_scene();
            // The start-up chance belongs to the first successful load alone. If that load ends
            // outside the scene with build index 0, the chance is used up without a show; failed
            // loads return earlier and leave it open.
            if (self->CanShowAppOpenAtStartup && scene && scene->build_index() == 0) self->ShowAppOpenAdIfAvailable();
            self->CanShowAppOpenAtStartup = false;
        }));
}

void AdmobManager::ShowAppOpenAdIfAvailable() {
    if (AdsController::Instance && AdsController::Instance->_adsRemoved)
        return PrintStatus("Ads Removed Through RemoveAds Function", false);
    if (lowRam) return PrintStatus(kLowRamNotice, false);
    if (!CanShowAppOpen) return PrintStatus("CanShowAppOpen =false", false);
    if (AnyFullScreenAdShowing()) return PrintStatus("AnyFullScreenAdShowing == true", false);
    const auto now = engine().wall_clock().now();
    // _expireTime starts at the minimum time point, so this branch also runs before the first
    // load, where DestroyAppOpenAd finds no ad and returns.
    if (now > _expireTime) {
        DestroyAppOpenAd();
        PrintStatus("DateTime.Now > _expireTime ", false);
        // An expired (or never loaded) ad is replaced, so app-open ads resume after it.
        LoadAppOpenAd();
        return;
    }
    // At the exact instant of expiry neither this test nor the one above holds, and the code falls
    // through to a new load.
    if (_appOpenAd && _appOpenAd->can_show() && now < _expireTime) {
        set_backdrop(true);
        isShowingAppopen = true;
        // The shown event is raised here and not in on_opened; on_closed or on_failed_to_open
        // raises the matching FullScreenAd_Closed.
        FullScreenAd_Shown.invoke();
        _appOpenAd->show();
        HideActiveBannersForAppOpen();
        PrintStatus("Showing app open ad.", false);
        return;
    }
    isShowingAppopen = false;
    LoadAppOpenAd();
    PrintStatus("App open ad is not ready yet.", false);
}

// Leaves _expireTime alone, so a show attempt before that time passes the expiry test, finds no ad
// and loads one.
void AdmobManager::DestroyAppOpenAd() {
    if (lowRam) return PrintStatus(kLowRamNotice, false);
    if (!_appOpenAd) return;
    PrintStatus("Destroying app open ad.", false);
    _appOpenAd->destroy();
    _appOpenAd = nullptr;
}

// Events belong to one ad object, so each newly loaded ad needs its own registration. Closing and
// failing to open both clear the showing flag, bring back the banners and load a successor, since
// a shown ad cannot be shown again.
void AdmobManager::RegisterEventHandlers(const std::shared_ptr<kits::ads_sdk::AppOpenAd>& ad) {
    engine::Ref<AdmobManager> self(this);
    const auto                on_main = handoff();
    ad->on_paid.add(on_main.wrap<const kits::ads_sdk::AdValue*>([self](const kits::ads_sdk::AdValue* value) {
        if (self) self->ReportRevenue(value, ", Formate = AppOpen, _AppOpen AdId = " + self->_AppOpenAdId);
    }));
    ad->on_opened.add(on_main.wrap<>([self]() {
        if (!self) return;
        self->isShowingAppopen = true;
        set_backdrop(true);
        self->PrintStatus("App open ad full screen content opened.", false);
    }));
    ad->on_closed.add(on_main.wrap<>([self]() {
        if (!self) return;
        self->isShowingAppopen = false;
        set_backdrop(false);
        self->FullScreenAd_Closed.invoke();
        self->ShowActiveBannersForAppOpen();
        self->LoadAppOpenAd();
        self->PrintStatus("App open ad full screen content closed.", false);
    }));
    ad->on_failed_to_open.add(on_main.wrap<const kits::ads_sdk::AdError&>([self](const kits::ads_sdk::AdError& error) {
        if (!self) return;
        self->isShowingAppopen = false;
        self->FullScreenAd_Closed.invoke();
        self->ShowActiveBannersForAppOpen();
        self->LoadAppOpenAd();
        set_backdrop(false);
        self->PrintStatus("App open ad failed to open full screen content with error : " + error.to_string(), false);
    }));
}

// The first change only sets firstrun, whichever state it reports. Foreground, Background,
// Foreground shows an ad on the third event; Background, Foreground shows one on the second.
void AdmobManager::OnAppStateChanged(kits::ads_sdk::AppState state) {
    if (lowRam) return PrintStatus(kLowRamNotice, false);
    PrintStatus("App State changed to : " + std::string(kits::ads_sdk::app_state_name(state)), false);
    if (state == kits::ads_sdk::AppState::Foreground && firstrun)
        ShowAppOpenAdIfAvailable();
    else
        firstrun = true;
}
