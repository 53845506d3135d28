#pragma once
// The ad SDK's entry point. install() makes the app run's Network, MobileAds and
// ConsentInformation services and plugs the Network into the frame; the game's boot and the
// tests call it once per app run (a second call does nothing).
#include "engine/core/engine.h"

namespace kits::ads_sdk {

void install(engine::Engine& engine);

}  // namespace kits::ads_sdk
