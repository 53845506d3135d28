/*
 * Builds the SDK's services once per engine: the Network comes first because the other two are
 * constructed with a reference to it, and its presence marks the engine as installed.
 */
#include "kits/ads_sdk/install.h"

#include <memory>

#include "kits/ads_sdk/banner_layout.h"
#include "kits/ads_sdk/consent_information.h"
#include "kits/ads_sdk/mobile_ads.h"
#include "kits/ads_sdk/network.h"

namespace kits::ads_sdk {

void install(engine::Engine& engine) {
    if (engine.service<Network>()) return;
    auto network = std::make_shared<Network>(engine);
    // Headless runs have no player to close an ad, so their ads close by themselves.
    network->change_settings([&](NetworkSettings& s) { s.auto_close = engine.headless(); });
    engine.set_service(network);
    engine.add_system(*network);
    engine.set_service(std::make_shared<MobileAds>(engine, *network));
    engine.set_service(std::make_shared<ConsentInformation>(engine, *network));
    reserve_banner_slots(engine);
}

}  // namespace kits::ads_sdk
