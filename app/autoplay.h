#pragma once
// The autoplay: a scripted player that plays the game from a fresh install, headless or, given
// window hands, in the window through its events.
#include <functional>

#include "app/autoplay_driver.h"
#include "engine/core/engine.h"

namespace app {

// Plays from the boot scene and returns the process exit code; `prepare` (if any) fits the
// driver out first (its hands, a milestone picture taker).
int run_autoplay(engine::Engine& engine, const std::function<void(AutoplayDriver&)>& prepare = {});

}  // namespace app
