#include "app/autoplay.h"

#include <iostream>

#include "app/autoplay_city.h"
#include "app/autoplay_driver.h"
#include "app/autoplay_front.h"
#include "app/autoplay_summary.h"
#include "engine/core/log.h"

namespace app {

int run_autoplay(engine::Engine& engine, const std::function<void(AutoplayDriver&)>& prepare) {
    AutoplayDriver  driver(engine, std::cout);
    if (prepare) prepare(driver);
    AutoplaySummary summary;
    summary.watch(driver);
    engine::log_info(std::string("Autoplay: playing a fresh install from launch") + (driver.has_hands() ? " in the window" : ""));
    engine.load_scene(0);
    play_front_end(driver);
    if (driver.was_reached("city reached")) play_city(driver, [&summary] { return summary.spawned(); });
    else driver.skipped("city played", "the city scene was never reached");
    summary.print(driver, std::cout);
    return 0;
}

}  // namespace app
