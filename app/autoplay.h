#pragma once
// The headless autoplay: a scripted player that plays the game without a window.
#include "engine/core/engine.h"

namespace app {

// Plays from the boot scene and returns the process exit code.
int run_autoplay(engine::Engine& engine);

}  // namespace app
