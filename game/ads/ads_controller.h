#pragma once
// The ad facade: the one component every screen asks for advertising. It lives for the whole run,
// owns the ad-removal flag, the debug switch for status lines and the countdown overlay shown
// before some full-screen ads, and forwards every request to the ad-network manager.
//
// Families of operations by suffix: `_Admob` reaches the manager; `_Max` only writes a status line
// that the network is absent; `_Other` (a further network that is not present) does nothing;
// `_All` walks `adPriority`. Operations marked "removal" below only write
// "Ads Removed Through RemoveAds Function" while `_adsRemoved` is set.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class AdmobManager;

// Networks the `_All` operations may try; any other stored number names no network.
enum class AdNetwork : int { AdMob = 0 };

class AdsController : public engine::Component {
public:
    // A parameterless callback owned by the caller; an empty one is skipped.
    using AdCallback = std::function<void()>;

    // Settings and objects of the countdown overlay.
    struct _loadingAdStuff {
        bool                              ShowWhenLoaded   = false;  // end at the next tick once the ad loaded
        bool                              ShowBackground   = true;   // active state given to _BackGround
        bool                              PauseTimeScale   = true;   // time scale 0 during the countdown, else 1
        int                               _CountdownTime   = 5;      // real seconds
        engine::Ref<engine::SceneObject>  _Timer_Panel;              // hidden when the facade starts
        engine::Ref<engine::SceneObject>  _BackGround;               // shown with the panel
        engine::Ref<engine::Text>         _CountdownDisplay;         // seconds left
    };

    static engine::Ref<AdsController>  Instance;              // the single facade of the run
    bool                               TestMode  = true;      // copied into the manager's _TestMode
    bool                               DebugMode = false;     // status lines reach the engine log
    engine::Ref<AdmobManager>          _admobManager;         // required
    bool                               isAdMobActive = false; // not read by any operation
    bool                               isOtherActive = false; // not read by any operation
    bool                               isMaxActive   = false; // not read by any operation
    std::vector<AdNetwork>             adPriority;            // order the _All operations try
    _loadingAdStuff                    _LoadingAdStuff;
    bool                               _adsRemoved = false;   // mirrors "AdsRemoved"
    engine::Ref<engine::SceneObject>   BlackBackgroundImage;  // backdrop while a full-screen ad is up

    // Hooks.
    void on_create() override;
    void on_enable() override;
    void on_start() override;

    // --- the _Admob family
    void ShowBannerAd_Admob(int index);                                   // removal
    void HideBannerAd_Admob(int index);
    void HideAllBanners_Admob();
    void DestroyBannerAd_Admob(int index);
    void ShowInterstitialAd_Admob();                                      // removal
    void ShowInterstitialAd_Loading_Admob();                              // removal
    void ShowRewardedAd_Admob(AdCallback _reward);
    void ShowRewardedAd_Admob(AdCallback _reward, AdCallback _failed);
    void ShowRewardedAd_Loading_Admob(AdCallback _reward);
    void ShowRewardedAd_Loading_Admob(AdCallback _reward, AdCallback _failed);
    void ShowRewardedInterstitialAd_Admob(AdCallback _reward);
    void ShowRewardedInterstitialAd_Admob(AdCallback _reward, AdCallback _failed);
    void ShowRewardedInterstitial_Loading_Admob(AdCallback _reward);
    void ShowRewardedInterstitial_Loading_Admob(AdCallback _reward, AdCallback _failed);

    // --- the network-independent family
    void ShowInterstitialAd_All();                                        // removal
    void ShowInterstitialAd_Loading_All();                                // removal
    void ShowRewardedAd_All(AdCallback reward, AdCallback failed);
    void ShowRewardedAd_Loading_All(AdCallback _reward, AdCallback _failed);
    void ShowRewardedInterstitialAd_All(AdCallback reward, AdCallback failed);
    void ShowRewardedInterstitialAd_Loading_All(AdCallback _reward, AdCallback _failed);
    void HideAllBanners_ALL();
    void RemoveAds();
    void scenechange();

    // --- the absent Max network: the status line only
    void ShowBannerAd_Max(int index);                                     // removal
    void ShowInterstitialAd_Max();                                        // removal
    void ShowInterstitialAd_Loading_Max();                                // removal
    void HideBannerAd_Max(int index);
    void HideAllBanners_Max();
    void ShowRewardedAd_Max(AdCallback _reward);
    void ShowRewardedAd_Max(AdCallback _reward, AdCallback _failed);
    void ShowRewardedAd_Loading_Max(AdCallback _reward, AdCallback _failed);
    void ShowRewardedInterstitialAd_Max(AdCallback _reward);
    void ShowRewardedInterstitialAd_Max(AdCallback _reward, AdCallback _failed);
    void ShowRewardedAd_Loading_Max(int index, AdCallback _reward, AdCallback _failed);
    void ShowRewardedInterstitialAd_Max(int index, AdCallback _reward, AdCallback _failed);
    void ShowRewardedInterstitialAd_Loading_Max(int index, AdCallback _reward, AdCallback _failed);
    void ShowDebugger_Max();

    // --- the further absent network: nothing
    void ShowBannerAd_Other(int index);                                   // removal
    void ShowInterstitialAd_Other();                                      // removal
    void ShowInterstitialAd_Loading_Other();                              // removal
    void HideBannerAd_Other(int index);
    void HideAllBanners_Other();
    void DestroyBannerAd_Other(int index);
    void ShowRewardedAd_Other(AdCallback _reward);
    void ShowRewardedAd_Other(AdCallback _reward, AdCallback _failed);
    void ShowRewardedAd_Loading_Other(AdCallback _reward, AdCallback _failed);

    // --- test entry points for buttons set up in the scene editor
    void Test_ShowReward_Admob();
    void Test_ShowRewardLoading_Admob();
    void Test_ShowRewardInter_Admob();
    void Test_ShowRewardInterLoading_Admob();
    void Test_ShowReward_All();
    void Test_ShowRewardedAd_Loading_All();
    void Test_ShowRewardedInsterstitialAd_All();
    void Test_ShowReward_Max();
    void Test_ShowRewardedAd_Loading_Max();
    void Test_ShowRewardedInsterstitialAd_Max();
    void Test_ShowReward_Other();
    void Test_ShowRewardedAd_Loading_Other();

    // --- indexed forms behind the slot-0 operations
    void ShowInterstitial_Admob(int index);
    void ShowInterstitial_Loading_Admob(int index);
    void ShowRewardedAd_Admob(int index, AdCallback _reward, AdCallback _failed);
    void ShowRewarded_Loading_Admob(int index, AdCallback _reward, AdCallback _failed);
    void ShowRewardedInterstitialAd_Admob(int index, AdCallback _reward, AdCallback _failed);
    void ShowRewardedInterstitial_Loading_Admob(int index, AdCallback _reward, AdCallback _failed);

    // Full-screen hooks, subscribed to the manager's notifications.
    void HideActiveBanners_All();
    void ShowActiveBanners_All();

    // Status line: reaches the engine log at information level only while DebugMode is set;
    // errorLog makes no difference.
    void PrintStatus(std::string _string, bool errorLog);

private:
    // What one countdown waits for: the request for the awaited ads not loaded yet, the test that
    // they have loaded (which cuts the countdown short under ShowWhenLoaded), the show at the end,
    // and whether it resumes the game even when it started paused (the network-independent family).
    struct Countdown {
        std::function<void()> request;
        std::function<bool()> loaded;
        std::function<void()> show;
        bool                  always_resume = false;
    };
    engine::Routine run_countdown(Countdown countdown);

    // The countdown routines.
    engine::Routine Countdown_Admob(int index);
    engine::Routine Countdown_Admob(int index, AdCallback _reward, AdCallback _failed);
    engine::Routine Countdown_Admob_RewardedInterstitial(int index, AdCallback _reward, AdCallback _failed);
    engine::Routine CountdownInterstitial_All();
    engine::Routine CountdownRewarded_All(AdCallback _reward, AdCallback _failed);
    engine::Routine CountdownRewardedInterstitial_All(AdCallback _reward, AdCallback _failed);

    // Reward callbacks of the test entry points.
    void Test_Reward();
    void Test_Reward_All();
    void Test_Reward_Max();

    // Writes the removal line and answers true while ads are removed.
    bool refused_by_removal();
    void read_removal_flag();
    // Countdown steps shared by every format.
    double open_countdown_panel();
    void   show_seconds_left(int seconds);
    void   close_countdown_panel(double remembered_scale, bool always_resume);
    // Slot queries on the manager: loaded means an ad object is held, ready means it can also show.
    bool interstitial_loaded(int index) const;
    bool interstitial_ready(int index) const;
    bool rewarded_loaded(int index) const;
    bool rewarded_ready(int index) const;
    bool rewarded_interstitial_loaded(int index) const;
    bool rewarded_interstitial_ready(int index) const;
    std::string rewarded_id(int index) const;
    std::string rewarded_interstitial_id(int index) const;
    // False without a manager or while the manager has not started its ad formats: every
    // full-screen operation then does nothing.
    bool formats_started() const;
    int  banner_slot_count() const;
    int  interstitial_unit_count() const;
    int  rewarded_unit_count() const;
    int  rewarded_interstitial_unit_count() const;
};
