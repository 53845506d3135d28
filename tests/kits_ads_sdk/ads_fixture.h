#pragma once
// A headless engine with the ad SDK installed; events on the main thread unless a test says
// otherwise.
#include <memory>
#include <string>
#include <vector>

#include "kits/ads_sdk/ads_sdk.h"
#include "tests/support/fixture.h"

namespace ads_testing {

class AdsTest : public testing_support::EngineTest {
protected:
    AdsTest() { install_sdk(); }

    void install_sdk() {
        kits::ads_sdk::install(engine());
        kits::ads_sdk::MobileAds::current().set_events_on_main_thread(true);
    }
    void restart_with_sdk() {
        restart();
        install_sdk();
    }
    kits::ads_sdk::Network& network() { return kits::ads_sdk::Network::current(); }

    // The kinds of the history entries since the previous take.
    std::vector<std::string> kinds() {
        std::vector<std::string> out;
        for (auto& entry : network().take_history()) out.push_back(entry["kind"].get<std::string>());
        return out;
    }

    // Loads one ad of format T and runs frames until the completion ran.
    template <class T>
    std::shared_ptr<T> load_now(const std::string& unit = "unit-1") {
        std::shared_ptr<T> got;
        bool answered = false;
        T::load(unit, {}, [&](std::shared_ptr<T> ad, const kits::ads_sdk::AdError*) {
            got      = std::move(ad);
            answered = true;
        });
        for (int i = 0; i < 600 && !answered; ++i) engine().run_frame();
        EXPECT_TRUE(answered);
        return got;
    }
};

}  // namespace ads_testing
