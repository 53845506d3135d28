#pragma once
// The boot scene (build index 0): the objects that live for the whole run (the ad facade and the
// ad-network manager with its consent controller, the analytics objects, the alert popup) and
// `SceneLoad`, which moves on to the splash scene at once.
#include <optional>

#include "engine/core/scene.h"

namespace scenes {

// Launch settings the boot scene reads (the app sets them from its command line as a service).
struct BootSettings {
    std::optional<bool> ads_test_mode;  // unset: the facade's own setting (test mode on)
    bool                ads_debug = false;  // the facade's DebugMode
};

void build_boot_scene(engine::Scene& scene);

}  // namespace scenes
