// Banner slots of the ad-network manager: views made on first show, the wanted and loaded flags,
// and hiding around full-screen and app-open ads.
#include "game/ads/admob_manager.h"

#include "engine/core/log.h"
#include "kits/ads_sdk/banner_view.h"

using kits::ads_sdk::AdPosition;

// The size is rebuilt on each call, so a changed adSize takes effect with the next request. A
// stored value such as 9 matches no case and leaves _adsize untouched, possibly null, which
// RequestBanner replaces with the standard size.
std::shared_ptr<const kits::ads_sdk::BannerSize> AdmobManager::_bannerAd::_AdSize() {
    using kits::ads_sdk::BannerSize;
    switch (adSize) {
        case BannerAdSize::Banner:
        // A collapsible banner has the standard size; what makes it collapsible is the request
        // extra added in RequestBanner.
        case BannerAdSize::collapsible:            _adsize = std::make_shared<BannerSize>(BannerSize::standard()); break;
        case BannerAdSize::MediumRectangle:        _adsize = std::make_shared<BannerSize>(BannerSize::medium_rectangle()); break;
        case BannerAdSize::IABBanner:              _adsize = std::make_shared<BannerSize>(BannerSize::full_banner()); break;
        case BannerAdSize::Leaderboard:            _adsize = std::make_shared<BannerSize>(BannerSize::leaderboard()); break;
        case BannerAdSize::adaptiveSize:           _adsize = std::make_shared<BannerSize>(BannerSize::adaptive_full_width()); break;
        case BannerAdSize::adaptiveCustomSize_500: _adsize = std::make_shared<BannerSize>(BannerSize::adaptive(500)); break;
    }
    return _adsize;
}

// The four arrays get one entry per configured slot and share their length, so an index checked
// against _bannerViews also fits the three flag arrays.
void AdmobManager::InitializeBannerViews() {
    const std::size_t slots = _BannerAdUnit.size();
    _bannerViews.assign(slots, nullptr);
    _bannerLoaded.assign(slots, false);
    _bannerShowing.assign(slots, false);
    _bannerShowingForAllADs.assign(slots, false);
}

// Slots exist once start-up made the per-slot arrays; any other index is ignored.
bool AdmobManager::banner_slot_valid(int index) const {
    // Identifiers are filled in separately, hence the extra length tests: with two configured
    // units but one identifier, index 0 is valid and index 1 is not.
    return index >= 0 && static_cast<std::size_t>(index) < _bannerViews.size() &&
           static_cast<std::size_t>(index) < _BannerAdUnit.size() && static_cast<std::size_t>(index) < _BannerAdId.size();
}

void AdmobManager::Show_BannerAd(int index) {
    if (lowRam) return;
    if (!banner_slot_valid(index)) return;
    if (_bannerShowing[index]) return;
    // Set before the request, because OnBannerAdLoaded reads this flag to decide whether the new
    // view may stay visible. It also makes repeated calls during loading return early instead of
    // restarting the load.
    _bannerShowing[index] = true;
    if (_bannerLoaded[index]) {
        if (_bannerViews[index]) _bannerViews[index]->show();
    } else {
        // Also reached when a slot was hidden and wanted again before its load finished;
        // RequestBanner then replaces the pending view.
        _bannerViews[index] = RequestBanner(index);
    }
}

std::shared_ptr<kits::ads_sdk::BannerView> AdmobManager::RequestBanner(int index) {
    // A slot holds one view at a time, so one left from an unfinished or failed load is destroyed
    // before its successor is created.
    if (_bannerViews[index]) {
        _bannerViews[index]->destroy();
        _bannerViews[index] = nullptr;
    }
    auto& unit = _BannerAdUnit[index];
    auto  size = unit._AdSize();
    auto  view = kits::ads_sdk::BannerView::create(_BannerAdId[index], size ? *size : kits::ads_sdk::BannerSize::standard(),
                                          unit._AdPosition);
    // Stored before loading starts, since still_current accepts events only from the view that the
    // slot holds.
    _bannerViews[index] = view;
    auto request = CreateAdRequest();
    // The extra names the edge the banner is anchored to, so only Top and Bottom get one; a
    // collapsible slot at BottomLeft, for example, is requested as a plain 320 x 50 banner.
    if (unit.adSize == _bannerAd::BannerAdSize::collapsible) {
        if (unit._AdPosition == AdPosition::Bottom) request.extras["collapsible"] = "bottom";
        if (unit._AdPosition == AdPosition::Top) request.extras["collapsible"] = "top";
    }
    view->load(request);
    engine::Ref<AdmobManager> self(this);
    // The handlers are stored on the view itself, so capturing a shared pointer would let the view
    // keep itself alive.
    std::weak_ptr<kits::ads_sdk::BannerView> weak_view = view;
    // A replaced or destroyed view's late events must not touch the slot's new view.
    auto still_current = [self, weak_view, index]() {
        auto v = weak_view.lock();
        // If view A was replaced by B, a late event from A locks A, finds B in the slot and is
        // dropped.
        return self && v && self->banner_slot_valid(index) && self->_bannerViews[index] == v;
    };
    const auto on_main = handoff();
    view->on_loaded.add(on_main.wrap<>([self, index, still_current]() {
        if (still_current()) self->OnBannerAdLoaded(index);
    }));
    view->on_load_failed.add(on_main.wrap<const kits::ads_sdk::AdError&>([self, index, still_current](const kits::ads_sdk::AdError& error) {
        if (still_current()) self->OnBannerAdLoadFailed(error, index);
    }));
    return view;
}

// Each call returns a fresh request, so extras set for one banner do not carry over to another ad.
kits::ads_sdk::AdRequest AdmobManager::CreateAdRequest() { return kits::ads_sdk::AdRequest{}; }

// RequestBanner calls this only after still_current has matched the slot's view, which is why the
// index and the view are used without further tests.
void AdmobManager::OnBannerAdLoaded(int index) {
    _bannerLoaded[index] = true;
    // Not wanted (hidden by the game, or for a full-screen ad that is to bring it back): the
    // view goes out of sight and the slot's flags stay as they are.
    if (!_bannerShowing[index]) view_out_of_sight(index);
    auto& view = _bannerViews[index];
    PrintStatus("Banner view loaded an ad with response : " + view->response_info(), false);
    PrintStatus("Ad Height: " + std::to_string(view->height_in_pixels()) +
                    ", width: " + std::to_string(view->width_in_pixels()),
                false);
}

// The game no longer wants the slot: it stays hidden, also when a full-screen ad that hid it
// closes afterwards (a pause menu shown under the ad must not get the banner back over it).
void AdmobManager::Hide_BannerAd(int index) {
    if (!banner_slot_valid(index)) return;
    _bannerShowing[index]          = false;
    _bannerShowingForAllADs[index] = false;
    // The view and _bannerLoaded are kept, so the next Show_BannerAd can show a loaded banner
    // without a new request.
    view_out_of_sight(index);
}

void AdmobManager::view_out_of_sight(int index) {
    if (_bannerViews[index]) _bannerViews[index]->hide();
}

// _bannerShowing is left alone: if the same view loads an ad later, the banner still counts as
// wanted.
void AdmobManager::OnBannerAdLoadFailed(const kits::ads_sdk::AdError& error, int index) {
    _bannerLoaded[index] = false;
    PrintStatus("_bannerViews " + std::to_string(index) + " Banner ad failed to load with error: " + error.to_string(),
                false);
}

// Returns the slot to its state after InitializeBannerViews, so the next Show_BannerAd requests a
// new view. Events still on their way from the old view no longer match the slot and are ignored.
void AdmobManager::Destroy_BannerAd(int index) {
    if (!banner_slot_valid(index)) return;
    if (_bannerViews[index]) _bannerViews[index]->destroy();
    _bannerViews[index]            = nullptr;
    _bannerLoaded[index]           = false;
    _bannerShowing[index]          = false;
    _bannerShowingForAllADs[index] = false;
    PrintStatus("_Banner Destroy Called", false);
}

// Moves the mark of each wanted banner from _bannerShowing to _bannerShowingForAllADs. With slot 0
// wanted and slot 1 hidden by the game, only slot 0 is marked and later restored. A second call
// before the restore finds nothing wanted and keeps the marks.
void AdmobManager::HideActiveBanners() {
    if (!HideBannerWhenShowingFullScreenAd) return;
    for (std::size_t i = 0; i < _bannerViews.size(); ++i) {
        if (!_bannerViews[i] || !_bannerShowing[i]) continue;
        _bannerViews[i]->hide();
        // A banner still loading is covered too: when its ad arrives, OnBannerAdLoaded sees the
        // cleared flag and keeps the view hidden until the restore.
        _bannerShowing[i]          = false;
        _bannerShowingForAllADs[i] = true;
    }
}

void AdmobManager::ShowActiveBanners() {
    if (!HideBannerWhenShowingFullScreenAd) return;
    for (std::size_t i = 0; i < _bannerViews.size(); ++i) {
        // Only marked slots come back; Hide_BannerAd and Destroy_BannerAd clear the mark, so their
        // decision outlasts the ad.
        if (!_bannerViews[i] || !_bannerShowingForAllADs[i]) continue;
        _bannerViews[i]->show();
        _bannerShowing[i]          = true;
        _bannerShowingForAllADs[i] = false;
    }
}

static bool positioned_at_top(AdPosition position) {
    return position == AdPosition::Top || position == AdPosition::TopLeft || position == AdPosition::TopRight;
}

// Acts only with the general hiding setting off and the app-open one on. Banners at the bottom or
// in the centre stay visible and keep their flags.
void AdmobManager::HideActiveBannersForAppOpen() {
    if (HideBannerWhenShowingFullScreenAd || !HideTopBannersWhenShowingAppOpen) return;
    for (std::size_t i = 0; i < _bannerViews.size(); ++i) {
        if (!_bannerViews[i] || !_bannerShowing[i] || !positioned_at_top(_BannerAdUnit[i]._AdPosition)) continue;
        _bannerViews[i]->hide();
        _bannerShowing[i]          = false;
        _bannerShowingForAllADs[i] = true;
    }
}

// Tests the same two settings as the hiding step, so changing either while an app-open ad is up
// would leave marked banners hidden. The position needs no test here, because the mark already
// records what was hidden.
void AdmobManager::ShowActiveBannersForAppOpen() {
    if (HideBannerWhenShowingFullScreenAd || !HideTopBannersWhenShowingAppOpen) return;
    for (std::size_t i = 0; i < _bannerViews.size(); ++i) {
        if (!_bannerViews[i] || !_bannerShowingForAllADs[i]) continue;
        _bannerViews[i]->show();
        _bannerShowing[i]          = true;
        _bannerShowingForAllADs[i] = false;
    }
}
