#pragma once
// Fixture for the ad-network manager: a fresh engine with the simulated ad SDK, the manager with
// its consent controller, the analytics handler (initialised) and a facade that only supplies the
// debug switch, so every status line reaches the log. The facade sits on an inactive object: its
// own start-up never runs, and the tests start the manager themselves.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/ads/admob_manager.h"
#include "game/ads/ads_controller.h"
#include "game/ads/consent_controller.h"
#include "game/services/firebase_analytics_handler.h"
#include "kits/ads_sdk/ads_sdk.h"
#include "kits/analytics_sdk/analytics_sdk.h"
#include "tests/support/fixture.h"

namespace ads_testing {

using Banner = AdmobManager::_bannerAd;
using kits::ads_sdk::AdPosition;

class ManagerTest : public testing_support::EngineTest {
public:
    ManagerTest() { install_sdks(); }

    // A new app run on the same data folder, with the SDKs installed again.
    void fresh_run() {
        restart();
        install_sdks();
    }

    void install_sdks() {
        kits::ads_sdk::install(engine());
        kits::analytics_sdk::install(engine());
        // No consent asked and full-screen ads closing at once by default: most tests are about
        // what follows.
        network().change_settings([](kits::ads_sdk::NetworkSettings& s) {
            s.consent_region = kits::ads_sdk::ConsentRegion::NotRegulated;
            s.ad_duration    = 0;
        });
    }

    kits::ads_sdk::Network& network() { return kits::ads_sdk::Network::current(); }

    // Builds the objects; `configure` fills the manager's editor-set fields.
    AdmobManager& build(const std::function<void(AdmobManager&)>& configure = {}) {
        engine::Engine::BuildScope scope(engine());
        auto& facade_object = make("facade");
        facade_object.set_active(false);
        facade            = &facade_object.add<AdsController>();
        facade->DebugMode = true;
        AdsController::Instance = facade;
        auto& analytics_object = make("analytics");
        analytics = &analytics_object.add<FirebaseAnalyticsHandler>();
        auto& manager_object = make("admob");
        manager                     = &manager_object.add<AdmobManager>();
        manager->_consentController = &manager_object.add<ConsentController>();
        if (configure) configure(*manager);
        return *manager;
    }

    // Builds with the given unit counts and starts the manager at once.
    AdmobManager& start(int interstitials, int rewarded, int rewarded_interstitials,
                        const std::function<void(AdmobManager&)>& configure = {}) {
        auto& m = build([&](AdmobManager& m) {
            m._InterstitialAdUnit.resize(interstitials);
            m._RewardedAdUnit.resize(rewarded);
            m._RewardedInterstitalAdUnit.resize(rewarded_interstitials);
            if (configure) configure(m);
        });
        analytics->InitializeFirebase_Analytics();
        m.StartFunctions();
        return m;
    }

    void write_ad_units(const nlohmann::json& file) {
        std::ofstream(data_dir() / AdmobManager::kAdUnitsFile) << file.dump();
    }

    // History entries of one kind (and format, when given).
    std::vector<nlohmann::json> entries(const std::string& kind, const std::string& format = {}) {
        std::vector<nlohmann::json> out;
        for (auto& e : network().history())
            if (e.value("kind", "") == kind && (format.empty() || e.value("format", "") == format)) out.push_back(e);
        return out;
    }
    int count(const std::string& kind, const std::string& format = {}) { return static_cast<int>(entries(kind, format).size()); }

    // Captured log lines that contain `text`.
    int lines(const std::string& text) {
        int n = 0;
        for (auto& l : log().captured())
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }

    // Runs frames for that much real time, then two more so that answers handed to the main
    // thread arrive (a full-screen ad may have used up the time with no frame run).
    void settle(double real_seconds = 1.0) {
        engine().run_real_seconds(real_seconds);
        run_frames(2);
    }

    AdsController*            facade    = nullptr;
    FirebaseAnalyticsHandler* analytics = nullptr;
    AdmobManager*             manager   = nullptr;
};

}  // namespace ads_testing
