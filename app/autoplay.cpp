#include "app/autoplay.h"

#include <iostream>

#include "app/autoplay_city.h"
#include "app/autoplay_driver.h"
#include "app/autoplay_front.h"
#include "app/autoplay_layout.h"
#include "app/autoplay_summary.h"
#include "engine/core/log.h"

namespace app {

int run_autoplay(engine::Engine& engine, const AutoplayRun& run) {
    AutoplayDriver  driver(engine, std::cout);
    if (run.prepare) run.prepare(driver);
    AutoplaySummary summary;
    summary.watch(driver);
    AutoplayLayout layout;
    if (run.check_layout) layout.watch(driver);
    engine::log_info("Autoplay: playing a fresh install from launch");
    engine.load_scene(0);
    play_front_end(driver);
    if (driver.was_reached("city reached")) play_city(driver, [&summary] { return summary.spawned(); });
    else driver.skipped("city played", "the city scene was never reached");
    summary.print(driver, std::cout);
    if (!run.check_layout) return 0;
    layout.print(std::cout);
    return layout.problems().empty() ? 0 : 1;
}

}  // namespace app
