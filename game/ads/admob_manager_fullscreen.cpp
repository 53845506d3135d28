// Full-screen formats of the ad-network manager: per-slot loads, shows, event handlers, revenue
// and show reports, and the guard that keeps two full-screen ads from overlapping. The three slot
// formats share one path; their differences are the data in full_screen_formats.h.
#include "game/ads/admob_manager.h"

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/log.h"
#include "game/ads/full_screen_formats.h"
#include "game/services/firebase_analytics_handler.h"

namespace {

// The sign is tested before the cast, because a negative int would become a huge unsigned number.
// With three entries, 0 to 2 pass while -1 and 3 fail; an empty list refuses any index.
template <class T>
bool in_range(int index, const std::vector<T>& list) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// Callers may leave a callback out by passing {}, as the interstitial show does, so an empty one
// is skipped.
void run(const AdmobManager::AdCallback& callback) {
    if (callback) callback();
}

// The paid value as reported: its low 32 bits read as a signed integer.
std::string low_32_bits(std::int64_t micros) {
    // Going through the unsigned types drops the upper half of the number. Values up to 2147483647
    // come out unchanged, while 3000000000 is reported as -1294967296.
    return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(micros))));
}

// The search resumes behind the inserted value, so a value that itself contains the mark is not
// expanded again and the loop ends. The mark must not be empty, since an empty one matches at any
// position.
void replace_all(std::string& text, const std::string& mark, const std::string& value) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
}

// A format's status text with its slot and error filled in.
std::string status_text(const char* pattern, int index, const kits::ads_sdk::AdError* error = nullptr) {
    // With index 2 and an error message "no fill", the pattern "slot {i}: {m}" becomes "slot 2: no
    // fill". Without an error, {e} and {m} stay in the text as written.
    std::string text = pattern;
    replace_all(text, "{i}", std::to_string(index));
    if (error) {
        replace_all(text, "{e}", error->to_string());
        replace_all(text, "{m}", error->message);
    }
    return text;
}

// The show call of each ad type; the rewarded formats pass the reward through, paying the player
// once per show however often the SDK reports the reward (it may call on its own thread, hence
// the atomic flag).
void show_ad(kits::ads_sdk::InterstitialAd& ad, const AdmobManager::AdCallback&, const game_ads::MainThreadHandoff&) {
    // Overload resolution prefers this plain function to the template below for an InterstitialAd,
    // so the reward callback and the hand-off go unused for that type.
    ad.show();
}

template <class Ad>
void show_ad(Ad& ad, const AdmobManager::AdCallback& reward, const game_ads::MainThreadHandoff& on_main) {
    // A new flag is made for each show and held through a shared pointer, so that copies of the
    // callback all look at the same flag; an atomic cannot be copied itself.
    auto paid = std::make_shared<std::atomic<bool>>(false);
    ad.show(on_main.wrap<const kits::ads_sdk::Reward&>([reward, paid](const kits::ads_sdk::Reward&) {
        // exchange sets the flag and returns its former value in one step. The first report gets
        // false and pays; a later one gets true and is only logged.
        if (paid->exchange(true)) return engine::log_warning("Ad SDK reported a second reward for one show; ignored");
        run(reward);
    }));
}

}  // namespace

// show_slot refuses to start while one of these flags is up. A slot format's flag goes up when its
// show starts and comes down in the close or failed-to-open handler, so a new path that ends a
// show has to lower it too.
bool AdmobManager::AnyFullScreenAdShowing() const {
    return isShowingAppopen || isShowingInterstitial || isShowingRewarded || isShowingRewardedInterstitial;
}

bool AdmobManager::AnyFullScreenAdShowing_Admob() const { return AnyFullScreenAdShowing(); }

// Reached from the paid event of a slot's ad. The label carries the format's revenue text followed
// by the ad identifier.
void AdmobManager::ReportRevenue(const kits::ads_sdk::AdValue* value, const std::string& label) {
    if (!value) {
        PrintStatus("AdValue is null in OnAdPaid callback.", false);
        return;
    }
    // Without an analytics handler the report is dropped, and no status line is written.
    if (!FirebaseAnalyticsHandler::Instance) return;
    FirebaseAnalyticsHandler::Instance->LogFirebaseEvent("adValue.CurrencyCode = " + value->currency_code,
                                                         ", adValue.Value = " + low_32_bits(value->value_micros),
                                                         label);
}

// --- the one path of the slot formats

template <class Format>
bool AdmobManager::slot_ready(const Format& format, int index) const {
    // The format holds pointers to members, so this picks the manager's own list for that format.
    const auto& ads = this->*format.ads;
    // The order matters: range before indexing, then the null test before can_show. A loaded ad
    // that the SDK will not show counts as not ready.
    return in_range(index, ads) && ads[index] && ads[index]->can_show();
}

template <class Format>
void AdmobManager::request_slot(const Format& format, int index) {
    // The held ad is destroyed before the new load begins, so the slot is empty until the load
    // succeeds. Callers that want to keep a loaded ad must check the slot before they ask.
    if (lowRam) return PrintStatus(kLowRamNotice, false);
    if ((this->*format.units).empty()) {
        // An empty text in the format data means that this case passes silently; the same test
        // guards the other optional messages.
        if (*format.units_missing_on_request) PrintStatus(format.units_missing_on_request, false);
        return;
    }
    auto& ads = this->*format.ads;
    // Both lists are checked, since the identifier is read from one and the loaded ad is stored in
    // the other.
    if (!in_range(index, this->*format.ids) || !in_range(index, ads)) {
        if (*format.out_of_range_on_request) PrintStatus(status_text(format.out_of_range_on_request, index), false);
        return;
    }
    if (ads[index]) {
        ads[index]->destroy();
        ads[index] = nullptr;
    }
    using Ad = typename Format::AdType;
    // The handle is tested when the load finishes, so a result that arrives after the manager is
    // gone is ignored.
    engine::Ref<AdmobManager> self(this);
    // The callback keeps this pointer, so a format passed in here must outlive the load and the
    // ad's event handlers.
    const Format*             described = &format;
    Ad::load((this->*format.ids)[index], CreateAdRequest(),
             handoff().wrap<std::shared_ptr<Ad>, const kits::ads_sdk::AdError*>([self, described, index](std::shared_ptr<Ad> ad, const kits::ads_sdk::AdError* error) {
                 if (!self) return;
                 if (error) return self->PrintStatus(status_text(described->load_failed, index, error), false);
                 if (!ad) return self->PrintStatus(status_text(described->load_empty, index), false);
                 auto& slots = (*self).*(described->ads);
                 // The index is checked again because the list may have changed size while the ad
                 // was loading.
                 if (!in_range(index, slots)) return;
                 slots[index] = ad;
                 self->register_slot_events(*described, ad, index);
             }));
}

template <class Format>
void AdmobManager::show_slot(const Format& format, int index, AdCallback _reward, AdCallback _failed) {
    if (lowRam) return PrintStatus(kLowRamNotice, false);
    if ((this->*format.units).empty()) return PrintStatus(format.units_missing, false);
    // One flag of another format is enough to refuse, so two formats cannot overlap.
    if (AnyFullScreenAdShowing()) return PrintStatus("AnyFullScreenAdShowing == true", false);
    auto& ads = this->*format.ads;
    if (!in_range(index, ads)) {
        run(_failed);
        if (*format.out_of_range_on_show) PrintStatus(status_text(format.out_of_range_on_show, index), false);
        return;
    }
    if (slot_ready(format, index)) {
        show_ad(*ads[index], _reward, handoff());
        // The flag goes up here without waiting for the opened event, so a second show call made
        // in between is already refused.
        this->*format.showing = true;
        // The ads controller listens to this event and hides its banners.
        FullScreenAd_Shown.invoke();
        if (*format.show_report_type && FirebaseAnalyticsHandler::Instance)
            FirebaseAnalyticsHandler::Instance->LogFirebaseEvent(
                "Ad Action = Show", format.show_report_type,
                format.show_report_id_label + (this->*format.ids)[index]);
        return;
    }
    // The caller hears of the failure first; then a load is started so that a later call can find
    // an ad. A held ad that cannot be shown is replaced by that load.
    run(_failed);
    request_slot(format, index);
    if (*format.not_ready) PrintStatus(status_text(format.not_ready, index), false);
}

template <class Format>
void AdmobManager::destroy_slot(const Format& format, int index) {
    if (lowRam) return PrintStatus(kLowRamNotice, false);
    if ((this->*format.units).empty()) return PrintStatus(format.units_missing, false);
    auto& ads = this->*format.ads;
    if (!in_range(index, ads) || !ads[index]) return;
    ads[index]->destroy();
    // Clearing the slot makes slot_ready return false and keeps a later request from destroying
    // the same ad again.
    ads[index] = nullptr;
}

template <class Format, class Ad>
void AdmobManager::register_slot_events(const Format& format, const std::shared_ptr<Ad>& ad, int index) {
    // The handlers capture the manager's handle, the format and the index but not the ad, so the
    // ad does not keep itself alive through its own handlers.
    engine::Ref<AdmobManager> self(this);
    const Format*             described = &format;
    const auto                on_main   = handoff();
    ad->on_paid.add(on_main.wrap<const kits::ads_sdk::AdValue*>([self, described, index](const kits::ads_sdk::AdValue* value) {
        if (!self) return;
        const auto&       ids = (*self).*(described->ids);
        // The identifier is looked up when the payment arrives; if the index no longer fits, the
        // revenue label goes out without one.
        const std::string id  = in_range(index, ids) ? ids[index] : std::string();
        self->ReportRevenue(value, described->revenue_label + id);
    }));
    ad->on_opened.add(on_main.wrap<>([self, described]() {
        if (!self) return;
        (*self).*(described->showing) = true;
        if (*described->opened) self->PrintStatus(described->opened, false);
    }));
    // Closing and failing to open end the same way: the flag down, the closed notice, a new
    // request (before the notice for formats that ask for it), then the status line.
    auto finish = [self, described, index](const std::string& status) {
        // request_slot does not look at the showing flag, so the early request works while the
        // flag is still up.
        if (described->reload_before_closing) self->request_slot(*described, index);
        (*self).*(described->showing) = false;
        // The flag is already down at this point, so a listener may start another full-screen ad
        // from this event.
        self->FullScreenAd_Closed.invoke();
        if (!described->reload_before_closing) self->request_slot(*described, index);
        self->PrintStatus(status, false);
    };
    // finish uses the handle without testing it, so both handlers test it before the call.
    ad->on_closed.add(on_main.wrap<>([self, described, index, finish]() {
        if (self) finish(status_text(described->closed, index));
    }));
    // show_slot has raised the flag and announced the show by now. Without this handler an ad that
    // fails to open would leave the flag up and block later shows.
    ad->on_failed_to_open.add(on_main.wrap<const kits::ads_sdk::AdError&>([self, described, index, finish](const kits::ads_sdk::AdError& error) {
        if (self) finish(status_text(described->failed_to_open, index, &error));
    }));
}

// --- the formats' operations

bool AdmobManager::interstitial_ready(int index) const { return slot_ready(kInterstitialFormat, index); }
bool AdmobManager::rewarded_ready(int index) const { return slot_ready(kRewardedFormat, index); }
bool AdmobManager::rewarded_interstitial_ready(int index) const {
    return slot_ready(kRewardedInterstitialFormat, index);
}

void AdmobManager::RequestAndLoadInterstitialAd(int index) { request_slot(kInterstitialFormat, index); }
// An interstitial has neither reward nor failure to report, so both callbacks are empty.
void AdmobManager::ShowInterstitialAd(int index) { show_slot(kInterstitialFormat, index, {}, {}); }
void AdmobManager::DestroyInterstitialAd(int index) { destroy_slot(kInterstitialFormat, index); }

void AdmobManager::RequestAndLoadRewardedAd(int index) { request_slot(kRewardedFormat, index); }
void AdmobManager::ShowRewardedAd(int index, AdCallback _reward, AdCallback _failed) {
    show_slot(kRewardedFormat, index, std::move(_reward), std::move(_failed));
}
void AdmobManager::DestroyRewardedlAd(int index) { destroy_slot(kRewardedFormat, index); }

void AdmobManager::RequestAndLoadRewarded_InterstitalAd(int index) {
    request_slot(kRewardedInterstitialFormat, index);
}
void AdmobManager::ShowRewardedInterstitalAd(int index, AdCallback _reward, AdCallback _failed) {
    show_slot(kRewardedInterstitialFormat, index, std::move(_reward), std::move(_failed));
}
void AdmobManager::DestroyRewarded_InterstitalAd(int index) { destroy_slot(kRewardedInterstitialFormat, index); }
