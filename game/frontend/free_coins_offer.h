#pragma once
// The menu's "free coins for a video" offer: its button (which carries the rewarded-ad readiness
// check) shows a rewarded ad; when the player earns the reward, `coins` are added to the balance,
// stored at once, shown on the coin labels and confirmed in a short popup. After each video the
// readiness check starts over, so the button waits for the next ad.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ads/reward_ready_check.h"

class FreeCoinsOffer : public engine::Component {
public:
    int                         coins = 200;  // granted per watched video
    engine::Ref<RewardReadyCheck> ready_check;  // on the offer's button; re-armed after each video

    void watch_video();  // the button
    void grant_coins();  // the rewarded ad's reward
};
