// Soak harness: a seeded monkey plays the whole game under a watchdog that fails the run when no
// frame ends for 5 s of real time (60 s in the suite); a quit starts a new app run on the same
// data folder, as a player relaunching. After the warm-up the resident memory may grow by less than 4 MiB (not
// checked under the address sanitizer, whose quarantine keeps freed memory).
//
// Quick: 60 s of warm-up and 300 s of play, in game time. The long run sets
// STREETLINE_SOAK_WARMUP and STREETLINE_SOAK_SECONDS (and STREETLINE_SOAK_SEED).
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>

#include "tests/reliability/monkey.h"
#include "tests/reliability/reliability_env.h"
#include "tests/reliability/watchdog.h"
#include "tests/support/fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

namespace {

long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long          pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class SoakHarness : public testing_support::EngineTest {};

TEST_F(SoakHarness, SeededMonkeyPlaysWithoutCrashHangOrMemoryGrowth) {
    const double warmup  = double(reliability::harness_size("STREETLINE_SOAK_WARMUP", 60));
    const double seconds = double(reliability::harness_size("STREETLINE_SOAK_SECONDS", 300));
    const auto   seed    = unsigned(reliability::harness_size("STREETLINE_SOAK_SEED", 7));
    std::atomic<const char*>          doing{"starting"};
    reliability::Watchdog             watchdog(reliability::watchdog_limit(), [&] { return doing.load(); });
    std::unique_ptr<reliability::Monkey> monkey;
    long relaunches = 0;
    auto start_run  = [&] {
        reliability::launch_game(engine());
        monkey = std::make_unique<reliability::Monkey>(engine(), seed + unsigned(relaunches), [&] { watchdog.beat(); });
    };
    start_run();
    reliability::Monkey::Counts total;
    auto add_counts = [&] {
        total.presses += monkey->counts().presses;
        total.backgrounds += monkey->counts().backgrounds;
        total.loads += monkey->counts().loads;
        total.moves += monkey->counts().moves;
    };
    long       start_kib  = 0;
    double     played     = 0;
    const auto real_start = std::chrono::steady_clock::now();
    while (played < warmup + seconds) {
        if (start_kib == 0 && played >= warmup) start_kib = resident_kib();
        if (engine().quit_requested()) {  // the monkey pressed quit: the player starts the game again
            EXPECT_FALSE(logged("Exception in")) << "something threw before relaunch " << relaunches + 1;
            doing = "relaunching";
            add_counts();
            monkey.reset();
            ++relaunches;
            restart();
            start_run();
        }
        played += monkey->act();
        doing = monkey->doing();
    }
    add_counts();
    const long   grown_kib = resident_kib() - start_kib;
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - real_start).count();
    std::cout << "soak: " << played << " s played (" << warmup << " s warm-up) in " << real << " s of real time; "
              << total.presses << " presses, " << total.moves << " moves, " << total.backgrounds
              << " trips to the background, " << total.loads << " scene loads, " << relaunches
              << " relaunches; resident memory " << start_kib << " KiB after the warm-up, grown by " << grown_kib
              << " KiB\n";
    EXPECT_FALSE(logged("Exception in")) << "something threw during the soak";
#ifndef SOAK_UNDER_ASAN
    EXPECT_LT(grown_kib, 4 * 1024) << "resident memory grew after the warm-up";
#endif
}

}  // namespace
