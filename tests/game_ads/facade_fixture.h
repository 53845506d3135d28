#pragma once
// Fixture for the ad facade and the components on top of it: a fresh engine with the simulated
// ad SDK (no consent asked), the real ad-network manager and a facade with its countdown panel,
// backdrop, label and black backdrop. The facade's creation starts the manager, as at boot.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/ads/admob_manager.h"
#include "game/ads/ads_controller.h"
#include "game/ads/consent_controller.h"
#include "kits/ads_sdk/ads_sdk.h"
#include "tests/support/fixture.h"

namespace ads_testing {

// Configured unit counts per format.
struct Units {
    int banners                = 3;
    int interstitials          = 1;
    int rewarded               = 1;
    int rewarded_interstitials = 1;
};

class FacadeTest : public testing_support::EngineTest {
public:
    using testing_support::EngineTest::logged;

    FacadeTest() {
        kits::ads_sdk::install(engine());
        network().change_settings([](kits::ads_sdk::NetworkSettings& s) {
            s.consent_region = kits::ads_sdk::ConsentRegion::NotRegulated;
            s.ad_duration    = 0;  // full-screen ads close at once
        });
    }

    kits::ads_sdk::Network& network() { return kits::ads_sdk::Network::current(); }

    // Builds the manager and the facade; `configure` runs on the facade before it is created.
    AdsController& build(Units units = {}, const std::function<void(AdsController&)>& configure = {}) {
        engine::Engine::BuildScope scope(engine());
        auto& manager_object = make("admob");
        manager                     = &manager_object.add<AdmobManager>();
        manager->_consentController = manager_object.add<ConsentController>();
        manager->CanShowAppOpenAtStartup = false;
        manager->_BannerAdUnit.resize(units.banners);
        manager->_InterstitialAdUnit.resize(units.interstitials);
        manager->_RewardedAdUnit.resize(units.rewarded);
        manager->_RewardedInterstitalAdUnit.resize(units.rewarded_interstitials);

        auto& facade_object = make("ads");
        panel     = &facade_object.add_child("timer panel");
        backdrop  = &facade_object.add_child("backdrop");
        black     = &facade_object.add_child("black backdrop");
        display   = &panel->add<engine::Text>();
        backdrop->set_active(false);
        black->set_active(false);
        facade                                     = &facade_object.add<AdsController>();
        facade->_admobManager                      = manager;
        facade->DebugMode                          = true;
        facade->adPriority                         = {AdNetwork::AdMob};
        facade->BlackBackgroundImage               = black;
        facade->_LoadingAdStuff._Timer_Panel       = panel;
        facade->_LoadingAdStuff._BackGround        = backdrop;
        facade->_LoadingAdStuff._CountdownDisplay  = display;
        if (configure) configure(*facade);
        return *facade;
    }

    // Lets the manager's start-up preload one ad per configured full-screen slot (one a second).
    void preload() { engine().run_real_seconds(5); }

    // Builds, preloads and forgets what happened so far (history and log).
    AdsController& build_loaded(Units units = {}, const std::function<void(AdsController&)>& configure = {}) {
        build(units, configure);
        preload();
        forget();
        return *facade;
    }

    void forget() {
        history_mark_ = network().history().size();
        log().clear_capture();
    }

    // History entries since the last forget(), of one kind ("load", "show", ...) and format
    // ("interstitial", "rewarded", "rewarded_interstitial", "banner"; empty: any).
    int count(const std::string& kind, const std::string& format = {}) {
        const nlohmann::json history = network().history();
        int                  n       = 0;
        for (std::size_t i = history_mark_; i < history.size(); ++i) {
            const auto& e = history[i];
            if (e.value("kind", "") == kind && (format.empty() || e.value("format", "") == format)) ++n;
        }
        return n;
    }

    // The text shown by the countdown label each time it changed, with the real time of the change,
    // while frames run for `real_seconds`.
    struct Shown {
        std::string text;
        double      at;
    };
    std::vector<Shown> watch_label(double real_seconds) {
        std::vector<Shown> seen{{display->text, engine().time().real_time()}};
        const double end = engine().time().real_time() + real_seconds;
        while (engine().time().real_time() < end) {
            run_frames(1);
            if (display->text != seen.back().text) seen.push_back({display->text, engine().time().real_time()});
        }
        return seen;
    }

    AdsController*       facade   = nullptr;
    AdmobManager*        manager  = nullptr;
    engine::SceneObject* panel    = nullptr;
    engine::SceneObject* backdrop = nullptr;
    engine::SceneObject* black    = nullptr;
    engine::Text*        display  = nullptr;

private:
    std::size_t history_mark_ = 0;
};

// One show of `format` since the last forget().
inline bool shown(FacadeTest& t, const char* format) { return t.count("show", format) == 1; }

}  // namespace ads_testing
