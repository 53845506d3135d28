/*
 * Puts one facade in front of the game's ads: it decides whether an ad may be shown, picks the
 * format or a substitute, and passes the call to the ad manager. The loading variants run a
 * coroutine that opens a panel, requests the ad, counts down and then joins the ordinary show
 * path. The ads-removed flag, read from preferences at creation, holds back banners and
 * interstitials but not rewarded ads. Creation has to come first, since it starts the manager
 * whose slots the queries read. The manager's shown and closed events lead back here to hide and
 * restore the banners.
 */
#include "game/ads/ads_controller.h"

#include <utility>

#include "engine/core/app_statics.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/store/preferences.h"
#include "engine/ui/text.h"
#include "game/ads/admob_manager.h"
#include "game/common/pref_keys.h"

// Set by the first facade that is created; on_create and on_enable compare against it to tell a
// duplicate from the facade in use.
engine::Ref<AdsController> AdsController::Instance;

namespace {

// Registers a function that empties the handle, after which the next facade created takes the
// place as if it were the first.
engine::AppStatic reset_ads_controller_instance{[] { AdsController::Instance = {}; }};

constexpr const char* kRemovedLine = "Ads Removed Through RemoveAds Function";
constexpr const char* kMaxAbsent   = "Max SDK is removed from project, Please Add";

// A slot index outside a list counts as an empty slot.
template <class Slots>
bool slot_held(const Slots& slots, int index) {
    // The range test comes first, so a bad index never reaches the list. Held means that the slot
    // has an ad, not that the ad can be shown now.
    return index >= 0 && index < static_cast<int>(slots.size()) && slots[index];
}

// An identifier outside a list counts as empty.
std::string slot_id(const std::vector<std::string>& ids, int index) {
    return index >= 0 && index < static_cast<int>(ids.size()) ? ids[index] : std::string{};
}

void call(const AdsController::AdCallback& callback) {
    // The failure callback is often left out with {}, and an empty one is passed over here.
    if (callback) callback();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void AdsController::on_create() {
    // A second facade, for example from a scene loaded again, destroys its own object and returns
    // before it can start the manager another time.
    if (Instance && Instance.get() != this) {
        engine().destroy(object());
        return;
    }
    Instance = this;
    // Only an object without a parent is kept here; a child shares the fate of the object above
    // it.
    if (object().parent() == nullptr) engine().keep_across_loads(object());
    if (_admobManager) {
        // The test mode is handed over before the start, so the manager already has it when
        // StartFunctions runs.
        _admobManager->_TestMode = TestMode;
        _admobManager->StartFunctions();
    } else {
        engine::log_error("AdsController: _admobManager is not set; ads stay off for this run");
    }
    // The flag is read even when the manager is missing, so the removal state is known either way.
    read_removal_flag();
}

void AdsController::read_removal_flag() {
    auto& store = engine::prefs();
    if (store.has_key(game::keys::kAdsRemoved)) {
        // Only a stored 1 counts as removed. On a first run the key is missing, so 0 is written
        // and ads stay on.
        _adsRemoved = store.get_int(game::keys::kAdsRemoved, 0) == 1;
    } else {
        store.set_int(game::keys::kAdsRemoved, 0);
        _adsRemoved = false;
    }
}

// Added on every enable and never removed; the listeners hold weak handles to the facade.
void AdsController::on_enable() {
    // A duplicate facade adds no listeners, and without a manager there are no events to listen
    // to.
    if (Instance.get() != this || !_admobManager) return;
    engine::Ref<AdsController> self(this);
    // Banners give way when a full-screen ad starts; the closed event below brings them back, also
    // after an ad that failed to open.
    _admobManager->FullScreenAd_Shown.add([self] {
        if (self) self->HideActiveBanners_All();
    });
    _admobManager->FullScreenAd_Closed.add([self] {
        if (self) self->ShowActiveBanners_All();
    });
}

void AdsController::on_start() {
    // The panel stays hidden until a countdown opens it.
    if (_LoadingAdStuff._Timer_Panel) _LoadingAdStuff._Timer_Panel->set_active(false);
}

// ---------------------------------------------------------------------------------------------
// The _Admob family

bool AdsController::refused_by_removal() {
    // Banner shows and the interstitial calls without an index ask here first. The rewarded calls
    // do not, so players can still earn rewards after ads have been removed.
    if (!_adsRemoved) return false;
    PrintStatus(kRemovedLine, false);
    return true;
}

void AdsController::ShowBannerAd_Admob(int index) {
    if (refused_by_removal() || !_admobManager) return;
    _admobManager->Show_BannerAd(index);
}

void AdsController::HideBannerAd_Admob(int index) {
    // Hiding does not ask about removal, because RemoveAds sets the flag first and then needs the
    // banners hidden.
    if (!_admobManager) return;
    _admobManager->Hide_BannerAd(index);
}

void AdsController::HideAllBanners_Admob() {
    if (!_admobManager) return;
    // One hide call goes out for each configured banner unit; with no units the loop does nothing.
    for (int i = 0; i < banner_slot_count(); ++i) _admobManager->Hide_BannerAd(i);
}

void AdsController::DestroyBannerAd_Admob(int index) {
    if (!_admobManager) return;
    _admobManager->Destroy_BannerAd(index);
}

void AdsController::ShowInterstitialAd_Admob() {
    // The removal check sits here and not in ShowInterstitial_Admob, which goes straight to its
    // slot.
    if (refused_by_removal()) return;
    ShowInterstitial_Admob(0);
}

void AdsController::ShowInterstitialAd_Loading_Admob() {
    if (refused_by_removal()) return;
    ShowInterstitial_Loading_Admob(0);
}

void AdsController::ShowRewardedAd_Admob(AdCallback _reward) {
    // The empty third argument stands for no failure callback and also selects the indexed
    // overload.
    ShowRewardedAd_Admob(0, std::move(_reward), {});
}

void AdsController::ShowRewardedAd_Admob(AdCallback _reward, AdCallback _failed) {
    ShowRewardedAd_Admob(0, std::move(_reward), std::move(_failed));
}

void AdsController::ShowRewardedAd_Loading_Admob(AdCallback _reward) {
    ShowRewarded_Loading_Admob(0, std::move(_reward), {});
}

void AdsController::ShowRewardedAd_Loading_Admob(AdCallback _reward, AdCallback _failed) {
    ShowRewarded_Loading_Admob(0, std::move(_reward), std::move(_failed));
}

void AdsController::ShowRewardedInterstitialAd_Admob(AdCallback _reward) {
    ShowRewardedInterstitialAd_Admob(0, std::move(_reward), {});
}

void AdsController::ShowRewardedInterstitialAd_Admob(AdCallback _reward, AdCallback _failed) {
    ShowRewardedInterstitialAd_Admob(0, std::move(_reward), std::move(_failed));
}

void AdsController::ShowRewardedInterstitial_Loading_Admob(AdCallback _reward) {
    ShowRewardedInterstitial_Loading_Admob(0, std::move(_reward), {});
}

void AdsController::ShowRewardedInterstitial_Loading_Admob(AdCallback _reward, AdCallback _failed) {
    ShowRewardedInterstitial_Loading_Admob(0, std::move(_reward), std::move(_failed));
}

// ---------------------------------------------------------------------------------------------
// Indexed forms

// Show when ready, otherwise load for next time.
void AdsController::ShowInterstitial_Admob(int index) {
    // Past this test the manager exists, so it is used below without another null check. If the
    // manager has not made its identifier lists, the call ends without a status line.
    if (!formats_started()) return;
    if (interstitial_unit_count() == 0) {
        PrintStatus("_InterstitialAdUnit is Null", false);
        return;
    }
    // The readiness test also protects a loaded ad: a request destroys what the slot holds, so it
    // is made only when there is nothing to show.
    if (interstitial_ready(index))
        _admobManager->ShowInterstitialAd(index);
    else
        _admobManager->RequestAndLoadInterstitialAd(index);
}

// A rewarded ad, else a rewarded interstitial, else the failure callback at once.
void AdsController::ShowRewardedAd_Admob(int index, AdCallback _reward, AdCallback _failed) {
    // An ad in the rewarded slot wins over the substitute. With rewarded empty and rewarded
    // interstitial ready at the same index, the player sees the latter and is paid through the
    // same reward callback.
    if (!formats_started()) return;
    if (rewarded_unit_count() == 0) {
        PrintStatus("_RewardedAdUnit is Null", false);
        return;
    }
    if (rewarded_ready(index)) {
        // Both callbacks move into the manager, which reports the failure itself if the ad turns
        // out not to be ready.
        _admobManager->ShowRewardedAd(index, std::move(_reward), std::move(_failed));
    } else if (rewarded_interstitial_unit_count() > 0 && rewarded_interstitial_ready(index)) {
        // The rewarded slot was not ready, so its load is started before the substitute is shown
        // and a later call may find the preferred format.
        _admobManager->RequestAndLoadRewardedAd(index);
        _admobManager->ShowRewardedInterstitalAd(index, std::move(_reward), std::move(_failed));
    } else {
        call(_failed);
        _admobManager->RequestAndLoadRewarded_InterstitalAd(index);
    }
}

void AdsController::ShowRewardedInterstitialAd_Admob(int index, AdCallback _reward, AdCallback _failed) {
    if (!formats_started()) return;
    // Unlike the rewarded call, this one has no second format to fall back on. If the slot is not
    // ready, the failure callback runs before the new load starts.
    if (rewarded_interstitial_ready(index)) {
        _admobManager->ShowRewardedInterstitalAd(index, std::move(_reward), std::move(_failed));
    } else {
        call(_failed);
        _admobManager->RequestAndLoadRewarded_InterstitalAd(index);
    }
}

void AdsController::ShowInterstitial_Loading_Admob(int index) {
    if (!formats_started()) return;
    if (interstitial_unit_count() == 0) {
        PrintStatus("_InterstitialAdUnit is Null", false);
        return;
    }
    // The checks are made before the routine starts, so the panel does not open and the time scale
    // stays as it is when no interstitial unit is set up.
    start_routine(Countdown_Admob(index));
}

void AdsController::ShowRewarded_Loading_Admob(int index, AdCallback _reward, AdCallback _failed) {
    if (!formats_started()) return;
    if (rewarded_unit_count() == 0) {
        PrintStatus("_RewardedAdUnit is Null", false);
        return;
    }
    start_routine(Countdown_Admob(index, std::move(_reward), std::move(_failed)));
}

void AdsController::ShowRewardedInterstitial_Loading_Admob(int index, AdCallback _reward, AdCallback _failed) {
    // A missing rewarded interstitial unit ends the call quietly, without the status line that the
    // other two formats write.
    if (!formats_started() || rewarded_interstitial_unit_count() == 0) return;
    start_routine(Countdown_Admob_RewardedInterstitial(index, std::move(_reward), std::move(_failed)));
}

// ---------------------------------------------------------------------------------------------
// Countdowns: panel up, time scale set, the awaited ad requested, whole seconds of real time
// counted down (cut short once the ad has loaded when ShowWhenLoaded is set), then the show.

double AdsController::open_countdown_panel() {
    // Each part of the panel is optional, so a scene may leave out the panel, the background or
    // the number display.
    if (_LoadingAdStuff._Timer_Panel) _LoadingAdStuff._Timer_Panel->set_active(true);
    if (_LoadingAdStuff._BackGround) _LoadingAdStuff._BackGround->set_active(_LoadingAdStuff.ShowBackground);
    // The scale is read before it is changed, because close_countdown_panel needs to know whether
    // the game was paused beforehand.
    const double remembered = engine::time_scale();
    // Without PauseTimeScale the scale is set to 1, so a game that was paused runs during the
    // countdown.
    engine::set_time_scale(_LoadingAdStuff.PauseTimeScale ? 0.0 : 1.0);
    return remembered;
}

void AdsController::show_seconds_left(int seconds) {
    if (_LoadingAdStuff._CountdownDisplay) _LoadingAdStuff._CountdownDisplay->text = std::to_string(seconds);
}

// A countdown started while paused leaves the scale it set, unless always_resume.
void AdsController::close_countdown_panel(double remembered_scale, bool always_resume) {
    show_seconds_left(0);
    if (_LoadingAdStuff._Timer_Panel) _LoadingAdStuff._Timer_Panel->set_active(false);
    // Any remembered scale other than 0 leads to 1.0, so a game that ran at 0.5 goes on at full
    // speed. With a remembered 0 and always_resume false, the scale stays at whatever
    // open_countdown_panel chose.
    if (always_resume || remembered_scale != 0) engine::set_time_scale(1.0);
}

// Every countdown runs these steps; the formats differ only in what they request, what counts as
// loaded and the show at the end.
engine::Routine AdsController::run_countdown(Countdown countdown) {
    // The countdown is taken by value because the routine outlives the call that started it; its
    // steps and the callbacks in them stay in the coroutine until the show.
    const double remembered = open_countdown_panel();
    // The request goes out before the first wait, so the whole countdown is available for loading.
    countdown.request();
    int remaining = _LoadingAdStuff._CountdownTime;
    // With _CountdownTime 3 the display shows 3, 2 and 1 for a second each, and closing sets it to
    // 0. If the time is 0 or less, the loop is skipped and the show follows at once.
    while (remaining > 0) {
        show_seconds_left(remaining);
        // The wait runs on real time, since a pausing countdown sets the time scale to 0 and a
        // scaled wait would not end.
        co_await engine::real_seconds(1);
        // Loading is checked after each full second, so an ad that was already loaded still waits
        // one. With ShowWhenLoaded, an ad that arrives during the first of 3 seconds takes the
        // count from 3 straight to 0.
        remaining = _LoadingAdStuff.ShowWhenLoaded && countdown.loaded() ? 0 : remaining - 1;
    }
    // The panel closes and the time scale is settled before the show, so the ad and its callbacks
    // do not run under the countdown panel.
    close_countdown_panel(remembered, countdown.always_resume);
    countdown.show();
}

engine::Routine AdsController::Countdown_Admob(int index) {
    return run_countdown({
        [this, index] {
            // A held ad is left alone, because a new request would destroy it and start over.
            if (!interstitial_loaded(index)) _admobManager->RequestAndLoadInterstitialAd(index);
        },
        [this, index] { return interstitial_loaded(index); },
        [this, index] {
            // If the ad has not become ready by the end of the countdown, nothing is shown and no
            // further request is made.
            if (interstitial_ready(index)) _admobManager->ShowInterstitialAd(index);
        },
        false,
    });
}

engine::Routine AdsController::Countdown_Admob(int index, AdCallback _reward, AdCallback _failed) {
    // The steps take the index and the callbacks by copy, so they do not depend on this function's
    // arguments once it has returned.
    return run_countdown({
        [this, index] {
            // At most one format is requested. A rewarded slot that has an identifier but no ad
            // comes first; if it already holds one, or has no identifier, the rewarded
            // interstitial is requested under the same two conditions.
            if (!rewarded_id(index).empty() && !rewarded_loaded(index))
                _admobManager->RequestAndLoadRewardedAd(index);
            else if (!rewarded_interstitial_id(index).empty() && !rewarded_interstitial_loaded(index))
                _admobManager->RequestAndLoadRewarded_InterstitalAd(index);
        },
        [this, index] { return rewarded_loaded(index) || rewarded_interstitial_loaded(index); },
        [this, index, _reward, _failed] { ShowRewardedAd_Admob(index, _reward, _failed); },
        false,
    });
}

engine::Routine AdsController::Countdown_Admob_RewardedInterstitial(int index, AdCallback _reward, AdCallback _failed) {
    return run_countdown({
        [this, index] {
            // A slot without an identifier is not requested. The countdown still runs its full
            // time, and the show at the end takes the failure path.
            if (!rewarded_interstitial_id(index).empty() && !rewarded_interstitial_loaded(index))
                _admobManager->RequestAndLoadRewarded_InterstitalAd(index);
        },
        [this, index] { return rewarded_interstitial_loaded(index); },
        [this, index, _reward, _failed] { ShowRewardedInterstitialAd_Admob(index, _reward, _failed); },
        false,
    });
}

engine::Routine AdsController::CountdownInterstitial_All() {
    // The steps look at slot 0, and the closing true sets the time scale to 1.0 even if the game
    // was paused before the countdown.
    return run_countdown({
        [this] {
            if (!interstitial_loaded(0)) _admobManager->RequestAndLoadInterstitialAd(0);
        },
        [this] { return interstitial_loaded(0); },
        [this] { ShowInterstitialAd_All(); },
        true,
    });
}

engine::Routine AdsController::CountdownRewarded_All(AdCallback _reward, AdCallback _failed) {
    return run_countdown({
        [this] {
            // Both formats are requested here, since the show at the end accepts either and the
            // first to load can cut the countdown short.
            if (!rewarded_loaded(0)) _admobManager->RequestAndLoadRewardedAd(0);
            if (!rewarded_interstitial_loaded(0)) _admobManager->RequestAndLoadRewarded_InterstitalAd(0);
        },
        [this] { return rewarded_loaded(0) || rewarded_interstitial_loaded(0); },
        [this, _reward, _failed] { ShowRewardedAd_All(_reward, _failed); },
        true,
    });
}

engine::Routine AdsController::CountdownRewardedInterstitial_All(AdCallback _reward, AdCallback _failed) {
    return run_countdown({
        [this] {
            // Only the rewarded interstitial is awaited, matching the one format that the show at
            // the end looks for.
            if (!rewarded_interstitial_loaded(0)) _admobManager->RequestAndLoadRewarded_InterstitalAd(0);
        },
        [this] { return rewarded_interstitial_loaded(0); },
        [this, _reward, _failed] { ShowRewardedInterstitialAd_All(_reward, _failed); },
        true,
    });
}

// ---------------------------------------------------------------------------------------------
// The network-independent family: walk adPriority until one entry shows an ad.

void AdsController::ShowInterstitialAd_All() {
    if (refused_by_removal()) return;
    // The walk uses a copy, so a change to adPriority while it runs does not disturb the loop.
    const auto order = adPriority;
    for (AdNetwork network : order) {
        if (network != AdNetwork::AdMob) {
            // An entry for another network is logged and passed over. If such an entry stands
            // before AdMob, one error is logged and the AdMob slot is then tried.
            engine::log_error("No Ad Network is available");
            continue;
        }
        // Readiness is tested first because the call below would otherwise turn into a load
        // request. The return keeps a repeated AdMob entry from starting a second show.
        if (interstitial_ready(0)) {
            ShowInterstitialAd_Admob();
            return;
        }
    }
}

void AdsController::ShowRewardedAd_All(AdCallback reward, AdCallback failed) {
    const auto order = adPriority;
    for (AdNetwork network : order) {
        if (network != AdNetwork::AdMob) {
            engine::log_error("No Ad Network is available");
            continue;
        }
        // Within one entry the rewarded slot is tried before the rewarded interstitial.
        if (rewarded_ready(0)) {
            // The callbacks are moved away here, so the return is needed: a further round of the
            // loop would pass on callbacks that no longer hold anything.
            ShowRewardedAd_Admob(0, std::move(reward), std::move(failed));
            return;
        }
        if (rewarded_interstitial_ready(0)) {
            ShowRewardedInterstitialAd_Admob(0, std::move(reward), std::move(failed));
            return;
        }
    }
}

void AdsController::ShowRewardedInterstitialAd_All(AdCallback reward, AdCallback failed) {
    const auto order = adPriority;
    for (AdNetwork network : order) {
        if (network != AdNetwork::AdMob) {
            engine::log_error("No Ad Network is available");
            continue;
        }
        // Slot 0 of the rewarded interstitials is the only one considered; a ready rewarded ad is
        // not used in its place.
        if (rewarded_interstitial_ready(0)) {
            ShowRewardedInterstitialAd_Admob(0, std::move(reward), std::move(failed));
            return;
        }
    }
}

void AdsController::ShowInterstitialAd_Loading_All() {
    // Removal is asked first, so a player without ads gets the removal status line and no
    // countdown.
    if (refused_by_removal() || !formats_started()) return;
    start_routine(CountdownInterstitial_All());
}

void AdsController::ShowRewardedAd_Loading_All(AdCallback _reward, AdCallback _failed) {
    // There is no removal check, in line with the other rewarded calls.
    if (!formats_started()) return;
    start_routine(CountdownRewarded_All(std::move(_reward), std::move(_failed)));
}

void AdsController::ShowRewardedInterstitialAd_Loading_All(AdCallback _reward, AdCallback _failed) {
    if (!formats_started()) return;
    start_routine(CountdownRewardedInterstitial_All(std::move(_reward), std::move(_failed)));
}

void AdsController::HideAllBanners_ALL() {
    if (_admobManager) HideAllBanners_Admob();
}

// Banners are hidden, not destroyed; full-screen ads stay loaded and rewarded ones keep working.
void AdsController::RemoveAds() {
    // The stored value is what read_removal_flag finds on the next run, while the field below
    // takes effect in this one. Both are set before the banners are hidden, so from then on a
    // banner show is refused.
    engine::prefs().set_int(game::keys::kAdsRemoved, 1);
    _adsRemoved = true;
    HideAllBanners_ALL();
}

void AdsController::scenechange() {
    engine().load_scene(1);
}

// ---------------------------------------------------------------------------------------------
// Absent networks

void AdsController::ShowBannerAd_Max(int) {
    // If ads have been removed, the removal line is written in place of the line about the absent
    // SDK, so one call gives one status line.
    if (refused_by_removal()) return;
    PrintStatus(kMaxAbsent, false);
}

void AdsController::ShowInterstitialAd_Max() {
    if (refused_by_removal()) return;
    PrintStatus(kMaxAbsent, false);
}

void AdsController::ShowInterstitialAd_Loading_Max() {
    if (refused_by_removal()) return;
    PrintStatus(kMaxAbsent, false);
}

void AdsController::HideBannerAd_Max(int) { PrintStatus(kMaxAbsent, false); }
void AdsController::HideAllBanners_Max() { PrintStatus(kMaxAbsent, false); }
// The callbacks of the rewarded calls in this family are dropped: neither a reward nor a failure
// is reported, only the status line.
void AdsController::ShowRewardedAd_Max(AdCallback) { PrintStatus(kMaxAbsent, false); }
void AdsController::ShowRewardedAd_Max(AdCallback, AdCallback) { PrintStatus(kMaxAbsent, false); }
void AdsController::ShowRewardedAd_Loading_Max(AdCallback, AdCallback) { PrintStatus(kMaxAbsent, false); }
void AdsController::ShowRewardedInterstitialAd_Max(AdCallback) { PrintStatus(kMaxAbsent, false); }
void AdsController::ShowRewardedInterstitialAd_Max(AdCallback, AdCallback) { PrintStatus(kMaxAbsent, false); }
void AdsController::ShowRewardedAd_Loading_Max(int, AdCallback, AdCallback) { PrintStatus(kMaxAbsent, false); }
void AdsController::ShowRewardedInterstitialAd_Max(int, AdCallback, AdCallback) { PrintStatus(kMaxAbsent, false); }
void AdsController::ShowRewardedInterstitialAd_Loading_Max(int, AdCallback, AdCallback) {
    PrintStatus(kMaxAbsent, false);
}
void AdsController::ShowDebugger_Max() {}

// The result is not needed; the call is made for the status line it writes when ads have been
// removed.
void AdsController::ShowBannerAd_Other(int) { refused_by_removal(); }
void AdsController::ShowInterstitialAd_Other() { refused_by_removal(); }
void AdsController::ShowInterstitialAd_Loading_Other() { refused_by_removal(); }
void AdsController::HideBannerAd_Other(int) {}
void AdsController::HideAllBanners_Other() {}
void AdsController::DestroyBannerAd_Other(int) {}
void AdsController::ShowRewardedAd_Other(AdCallback) {}
void AdsController::ShowRewardedAd_Other(AdCallback, AdCallback) {}
void AdsController::ShowRewardedAd_Loading_Other(AdCallback, AdCallback) {}

// ---------------------------------------------------------------------------------------------
// Test entry points: a reward callback that writes a status line, no failure callback.

namespace {
// Binds a member function to a handle of the facade. The handle is tested when the callback runs,
// which may be long after the show, so a facade that has gone by then is not called.
template <class Fn>
AdsController::AdCallback on_facade(AdsController& facade, Fn member) {
    engine::Ref<AdsController> self(facade);
    return [self, member] {
        if (self) (self.get()->*member)();
    };
}
}  // namespace

void AdsController::Test_ShowReward_Admob() {
    // Passing {} selects the form with a failure callback but leaves that callback empty, so a
    // test that finds no ad reports no reward.
    ShowRewardedAd_Admob(0, on_facade(*this, &AdsController::Test_Reward), {});
}
void AdsController::Test_ShowRewardLoading_Admob() {
    ShowRewarded_Loading_Admob(0, on_facade(*this, &AdsController::Test_Reward), {});
}
void AdsController::Test_ShowRewardInter_Admob() {
    ShowRewardedInterstitialAd_Admob(0, on_facade(*this, &AdsController::Test_Reward), {});
}
void AdsController::Test_ShowRewardInterLoading_Admob() {
    ShowRewardedInterstitial_Loading_Admob(0, on_facade(*this, &AdsController::Test_Reward), {});
}
void AdsController::Test_ShowReward_All() {
    ShowRewardedAd_All(on_facade(*this, &AdsController::Test_Reward_All), {});
}
void AdsController::Test_ShowRewardedAd_Loading_All() {
    // The test starts the routine itself, so it repeats the check that ShowRewardedAd_Loading_All
    // makes before its countdown.
    if (!formats_started()) return;
    start_routine(CountdownRewarded_All(on_facade(*this, &AdsController::Test_Reward_All), {}));
}
void AdsController::Test_ShowRewardedInsterstitialAd_All() {
    ShowRewardedInterstitialAd_All(on_facade(*this, &AdsController::Test_Reward_All), {});
}
void AdsController::Test_ShowReward_Max() {
    // The reward callback given here is dropped by the call, so the test ends with the line about
    // the absent SDK.
    ShowRewardedAd_Max(on_facade(*this, &AdsController::Test_Reward_Max), {});
}
void AdsController::Test_ShowRewardedAd_Loading_Max() {
    ShowRewardedAd_Loading_Max(on_facade(*this, &AdsController::Test_Reward_Max), {});
}
void AdsController::Test_ShowRewardedInsterstitialAd_Max() {
    ShowRewardedInterstitialAd_Max(on_facade(*this, &AdsController::Test_Reward_Max), {});
}
void AdsController::Test_ShowReward_Other() {}
void AdsController::Test_ShowRewardedAd_Loading_Other() {}

// The three texts differ so that the log shows which family of calls paid the reward.
void AdsController::Test_Reward() { PrintStatus("Reward Given", false); }
void AdsController::Test_Reward_All() { PrintStatus("Reward Given All", false); }
void AdsController::Test_Reward_Max() { PrintStatus("Reward Given Max", false); }

// ---------------------------------------------------------------------------------------------
// Full-screen hooks and status lines

void AdsController::HideActiveBanners_All() {
    // Runs on the manager's shown event. The banners go first, then the black image comes up
    // behind the full-screen ad.
    if (_admobManager) _admobManager->HideActiveBanners();
    if (BlackBackgroundImage) BlackBackgroundImage->set_active(true);
}

void AdsController::ShowActiveBanners_All() {
    // Undoes the steps above in reverse order, taking the black image away before the banners
    // return.
    if (BlackBackgroundImage) BlackBackgroundImage->set_active(false);
    if (_admobManager) _admobManager->ShowActiveBanners();
}

void AdsController::PrintStatus(std::string _string, bool /*errorLog*/) {
    // Lines are logged at info level and only in debug mode; the second argument makes no
    // difference.
    if (DebugMode) engine::log_info(_string);
}

// ---------------------------------------------------------------------------------------------
// Slot queries

bool AdsController::interstitial_loaded(int index) const {
    // This tells whether the slot holds an ad, which is what the countdowns wait for. The ready
    // queries ask more, as the ad must also report that it can be shown.
    return _admobManager && slot_held(_admobManager->_interstitialAd, index);
}
bool AdsController::interstitial_ready(int index) const {
    // Without a manager the ready queries give false, so callers treat the slot as one with
    // nothing to show.
    return _admobManager && _admobManager->interstitial_ready(index);
}
bool AdsController::rewarded_loaded(int index) const {
    return _admobManager && slot_held(_admobManager->_rewardedAd, index);
}
bool AdsController::rewarded_ready(int index) const {
    return _admobManager && _admobManager->rewarded_ready(index);
}
bool AdsController::rewarded_interstitial_loaded(int index) const {
    return _admobManager && slot_held(_admobManager->_rewardedInterstitialAd, index);
}
bool AdsController::rewarded_interstitial_ready(int index) const {
    return _admobManager && _admobManager->rewarded_interstitial_ready(index);
}
std::string AdsController::rewarded_id(int index) const {
    // A missing manager and a bad index both give an empty string, which the countdowns read as a
    // slot not to be requested.
    return _admobManager ? slot_id(_admobManager->RewardedAdId, index) : std::string{};
}
std::string AdsController::rewarded_interstitial_id(int index) const {
    return _admobManager ? slot_id(_admobManager->RewardedInterstitialAdId, index) : std::string{};
}
// The manager makes its per-slot identifier lists when it starts its formats; a start-up stopped
// before that (the remote-configuration stop) leaves them empty for the configured units.
bool AdsController::formats_started() const {
    if (!_admobManager) return false;
    const AdmobManager& m = *_admobManager;
    // Only the sizes are compared. Two interstitial units with no identifiers give false, while a
    // format with no units and no identifiers passes as 0 equals 0, which is why callers still
    // check the unit counts. One format that does not match holds back all three.
    return m.InterstitialAdId.size() == m._InterstitialAdUnit.size() && m.RewardedAdId.size() == m._RewardedAdUnit.size() &&
           m.RewardedInterstitialAdId.size() == m._RewardedInterstitalAdUnit.size();
}

int AdsController::banner_slot_count() const {
    // The counts come from the configured units, not from the loaded ads, and are 0 without a
    // manager, so loops and empty checks need no null test of their own.
    return _admobManager ? static_cast<int>(_admobManager->_BannerAdUnit.size()) : 0;
}
int AdsController::interstitial_unit_count() const {
    return _admobManager ? static_cast<int>(_admobManager->_InterstitialAdUnit.size()) : 0;
}
int AdsController::rewarded_unit_count() const {
    return _admobManager ? static_cast<int>(_admobManager->_RewardedAdUnit.size()) : 0;
}
int AdsController::rewarded_interstitial_unit_count() const {
    return _admobManager ? static_cast<int>(_admobManager->_RewardedInterstitalAdUnit.size()) : 0;
}
