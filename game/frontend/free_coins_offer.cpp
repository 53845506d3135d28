/*
 * Offers a rewarded video and adds coins to the stored balance when the ad controller calls back.
 * The new balance is written and flushed before the menu, analytics and alert are called, and each
 * of those is skipped if absent.
 */
#include "game/frontend/free_coins_offer.h"

#include <climits>
#include <string>

#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "game/ads/ads_controller.h"
#include "game/frontend/menu_controller.h"
#include "game/services/alert_message.h"
#include "game/services/firebase_analytics_handler.h"
#include "game/common/pref_keys.h"

void FreeCoinsOffer::watch_video() {
    if (!AdsController::Instance) {
        engine::log_error("FreeCoinsOffer: no AdsController in this run; no video to watch");
        return;
    }
    engine::Ref<FreeCoinsOffer> self(this);
    // Captures a Ref instead of a bare this, so a callback that arrives after the component is
    // gone does nothing.
    AdsController::Instance->ShowRewardedAd_Admob([self] {
        if (self) self->grant_coins();
    });
    if (ready_check) {
        ready_check->set_enabled(false);
        ready_check->set_enabled(true);
    }
}

// The balance saturates rather than wrapping past the largest stored int.
void FreeCoinsOffer::grant_coins() {
    auto&           store   = engine::prefs();
    const long long balance = store.get_int(game::keys::kUserMoney, 0);
    // Added as long long so the sum cannot overflow an int: 2147483600 plus 500 is stored as
    // 2147483647. A negative coins value adds nothing.
    const long long granted = balance + (coins > 0 ? coins : 0);
    store.set_int(game::keys::kUserMoney, granted > INT_MAX ? INT_MAX : static_cast<int>(granted));
    store.flush();
    if (auto menu = MenuController::Instance()) menu->UpdateCoins();
    if (FirebaseAnalyticsHandler::Instance) FirebaseAnalyticsHandler::Instance->LogFirebaseEvent("Free_Coins_Rewarded");
    if (AlertMessage::Instance)
        AlertMessage::Instance->ShowAlert_AutoHide("Free coins", "You got " + std::to_string(coins) + " coins.", 2.5f);
}
