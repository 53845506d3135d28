#pragma once
// The headless autoplay: a scripted player that plays the game without a window.
#include <functional>
#include <string>

#include "app/autoplay_driver.h"
#include "engine/core/engine.h"

namespace app {

struct AutoplayRun {
    bool                                     check_layout = false;  // fail on a layout problem
    std::function<void(AutoplayDriver&)>     prepare;               // more observers (the gallery)
    std::string                              stop_after;            // a milestone; the game quits a frame later
};

// Plays from the boot scene and returns the process exit code: 0, or 1 when the layout check
// is on and found problems.
int run_autoplay(engine::Engine& engine, const AutoplayRun& run = {});

}  // namespace app
