/*
 * Holds a rewarded button back until slot 0 of the ad manager can show an ad. Enabling the
 * component disables the button, hides what lies below it and starts a polling routine; the first
 * successful check reverses both and ends the routine. Disabling the component stops the polling
 * by name, and the next enable starts over.
 */
#include "game/ads/reward_ready_check.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/ads/admob_manager.h"
#include "game/ads/ads_controller.h"

namespace {
constexpr const char* kCheckRoutine = "CheckIfRewardReady";
}  // namespace

void RewardReadyCheck::on_create() {
    if (!RewardedBtn) RewardedBtn = object().get<engine::Button>();
}

void RewardReadyCheck::on_enable() {
    if (!RewardedBtn) {
        engine::log_error("RewardReadyCheck: no RewardedBtn set and no button on '" + object().name +
                          "'; the rewarded button is not controlled");
        return;
    }
    RewardedBtn->interactable = false;
    engine::SceneObject& root = RewardedBtn->object();
    if (root.child_count() > 0) {
        collect_hierarchy(root);
        // Starts at 1 because entry 0 is the button's own object, which stays active. With two
        // children and one grandchild the list holds four entries, and 1 to 3 are hidden.
        for (std::size_t i = 1; i < heirarchy.size(); ++i)
            if (heirarchy[i]) heirarchy[i]->set_active(false);
    }
    start_routine(CheckIfRewardReady(), kCheckRoutine);
}

void RewardReadyCheck::on_disable() {
    stop_routine(kCheckRoutine);
}

// The root first, then its descendants depth-first, inactive ones included.
void RewardReadyCheck::collect_hierarchy(engine::SceneObject& root) {
    heirarchy.clear();
    std::vector<engine::SceneObject*> pending{&root};
    while (!pending.empty()) {
        engine::SceneObject* next = pending.back();
        pending.pop_back();
        heirarchy.emplace_back(next);
        // Pushed last to first, so the first child is popped next: a root with children A and B,
        // where A has child C, gives root, A, C, B.
        for (std::size_t i = next->child_count(); i-- > 0;) pending.push_back(&next->child(i));
    }
}

// Only the rewarded format counts; a ready rewarded interstitial does not.
bool RewardReadyCheck::rewarded_ad_ready() {
    // A missing facade or manager counts as not ready, so the routine keeps polling.
    if (!AdsController::Instance || !AdsController::Instance->_admobManager) return false;
    return AdsController::Instance->_admobManager->rewarded_ready(0);
}

// Checks at once, then every RecheckTime real seconds, until a rewarded ad can show.
engine::Routine RewardReadyCheck::CheckIfRewardReady() {
    while (!rewarded_ad_ready()) co_await engine::real_seconds(std::max(0.0f, RecheckTime));
    // The button may have been destroyed during a wait, so its handle is tested again.
    if (!RewardedBtn) co_return;
    RewardedBtn->interactable = true;
    if (RewardedBtn->object().child_count() > 0)
        for (auto& part : heirarchy)
            if (part) part->set_active(true);
}
