#pragma once
// The run's ad facade for start-up and menu tests, kept across scene loads as in the boot scene,
// with a manager that is never started: three banner slots whose wanted state the manager keeps
// and no interstitial unit, so every interstitial request writes one status line.
#include <string>

#include "engine/core/engine.h"
#include "game/ads/admob_manager.h"
#include "game/ads/ads_controller.h"

namespace shell_tests {

class AdWatch {
public:
    explicit AdWatch(engine::Engine& e) : engine_(e) {
        engine::SceneObject& holder = e.create_object("ad manager");
        e.keep_across_loads(holder);
        manager_ = &holder.add<AdmobManager>();
        manager_->_BannerAdUnit.resize(3);
        manager_->_BannerAdId = {"banner0", "banner1", "banner2"};
        manager_->_bannerViews.resize(3);
        manager_->_bannerLoaded.assign(3, true);
        manager_->_bannerShowing.assign(3, false);
        manager_->_bannerShowingForAllADs.assign(3, false);
        auto& facade     = e.create_object("ads").add<AdsController>();
        facade.DebugMode = true;
        // Connected after creation, so the facade does not start the manager.
        facade._admobManager = engine::Ref<AdmobManager>(manager_);
    }

    bool banner_shown(int slot) const { return manager_->_bannerShowing.at(std::size_t(slot)); }
    void set_banner_shown(int slot, bool shown) { manager_->_bannerShowing.at(std::size_t(slot)) = shown; }
    int  interstitials() const {
        int n = 0;
        for (const auto& line : engine_.log().captured()) n += line.text == "_InterstitialAdUnit is Null";
        return n;
    }

private:
    engine::Engine& engine_;
    AdmobManager*   manager_ = nullptr;
};

}  // namespace shell_tests
