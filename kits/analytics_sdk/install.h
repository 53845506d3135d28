#pragma once
// The analytics SDK's entry point. install() makes the app run's Analytics and CrashReporter
// services; the game's boot and the tests call it once per app run (a second call does nothing).
#include "engine/core/engine.h"

namespace kits::analytics_sdk {

void install(engine::Engine& engine);

}  // namespace kits::analytics_sdk
