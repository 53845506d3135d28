/*
 * Runs one scripted play from scene 0 and turns it into an exit code. Observers are attached to
 * the driver before the scene loads, so they miss nothing; then the front end is played, and the
 * city only if it was reached. The summary is printed on either path.
 */
#include "app/autoplay.h"

#include <iostream>
#include <memory>

#include "app/autoplay_city.h"
#include "app/autoplay_driver.h"
#include "app/autoplay_front.h"
#include "app/autoplay_layout.h"
#include "app/autoplay_summary.h"
#include "engine/core/log.h"

namespace app {

namespace {

// Once the milestone is reached the game quits after one more frame (so the observers see its
// screen drawn); every later wait of the play returns at once.
void stop_after(AutoplayDriver& driver, const std::string& milestone) {
    // Both observers outlive this call, so they share the flag by ownership. Quitting from the
    // milestone observer itself would come before the next frame is drawn.
    auto reached = std::make_shared<bool>(false);
    driver.add_milestone_observer([reached, milestone](const AutoplayDriver::Milestone& m) {
        if (m.text == milestone) *reached = true;
    });
    driver.add_observer([reached, &driver] {
        if (*reached && !driver.engine().quit_requested()) {
            engine::log_info("Autoplay: stopping after the milestone it was asked to stop at");
            driver.engine().quit();
        }
    });
}

}  // namespace

int run_autoplay(engine::Engine& engine, const AutoplayRun& run) {
    AutoplayDriver  driver(engine, std::cout);
    if (run.prepare) run.prepare(driver);
    AutoplaySummary summary;
    summary.watch(driver);
    AutoplayLayout layout;
    if (run.check_layout) layout.watch(driver);
    if (!run.stop_after.empty()) stop_after(driver, run.stop_after);
    engine::log_info("Autoplay: playing a fresh install from launch");
    engine.load_scene(0);
    play_front_end(driver);
    if (driver.was_reached("city reached")) play_city(driver, [&summary] { return summary.spawned(); });
    else driver.skipped("city played", "the city scene was never reached");
    summary.print(driver, std::cout);
    // Skipped milestones do not change the exit code; only layout problems do, and only when
    // checked.
    if (!run.check_layout) return 0;
    layout.print(std::cout);
    return layout.problems().empty() ? 0 : 1;
}

}  // namespace app
