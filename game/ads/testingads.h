#pragma once
// The ad test panel: parameterless (or slot-number) operations for buttons set up in the scene
// editor, each forwarding to the ad facade. No game code calls them.
#include <functional>

#include "engine/core/component.h"

class Testingads : public engine::Component {
public:
    void ShowBanner_Admob(int index);
    void HideBanner_Admob(int index);
    void DestroyBanner_Admob(int index);
    void ShowInterStitial_Admob();
    void ShowInterStitialLoading_Admob();
    void ShowRewarded_Admob();
    void ShowRewardedLoading_Admob();
    void ShowRewardedInterstitial_Admob();
    void ShowRewardedInterstitialLoading_Admob();
    void ShowBanner_MAX(int index);
    void HideBanner_MAX(int index);
    void ShowInterStitial_MAX();
    void ShowRewarded_MAX();
    // The reward callback of the rewarded operations: always logged, whatever the debug switch.
    void REWARD();

private:
    std::function<void()> reward_callback();
};
