// The ad-kill harness's victim: starts the game on DATA_DIR as the headless app does and asks,
// over and over, for a rewarded ad through the menu's free-coins offer, as a player would; each
// ad stays up for a random few milliseconds of real time before the player closes it, earning
// the reward. It prints, each line written at once:
//   "started COINS"   the game started on the store and shows COINS
//   "asking COINS"    an ask, with the balance before it
//   "ad up"           the ad is on the screen
//   "paid COINS"      the reward was paid and the store flushed with the new balance
//   "not paid COINS"  the ad closed and no reward came (COINS: the balance now)
//   "not shown"       the ask showed no ad (none loaded yet)
// The harness kills it with SIGKILL at a random moment.
//
//     reliability_ad_watcher DATA_DIR SEED
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/setup.h"
#include "engine/store/preferences.h"
#include "game/ads/ads_controller.h"
#include "game/common/pref_keys.h"
#include "game/frontend/free_coins_offer.h"
#include "kits/ads_sdk/ads_sdk.h"
#include "tests/reliability/monkey.h"
#include "tests/reliability/tools/progress_line.h"

namespace {

using reliability::say;

int coins() { return engine::prefs().get_int(game::keys::kUserMoney, 0); }

// Runs frames until `done` holds or `frames` have run.
template <class Done>
bool frames_until(engine::Engine& engine, int frames, Done&& done) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        engine.run_frame();
    }
    return done();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: reliability_ad_watcher DATA_DIR SEED\n");
        return 2;
    }
    engine::EngineConfig config;
    config.headless               = true;
    config.workers_on_main_thread = true;  // as the headless app runs
    config.data_dir               = argv[1];
    config.echo_log               = true;
    engine::Engine engine(config);
    engine::install_modules(engine);
    kits::ads_sdk::install(engine);
    auto& network = kits::ads_sdk::Network::current();
    network.change_settings([](kits::ads_sdk::NetworkSettings& s) {
        s.latency     = 0.05;
        s.auto_close  = false;  // the player closes it
        s.ad_duration = 0;      // and earns the reward however short it was up
    });
    std::mt19937 rng(unsigned(std::strtoul(argv[2], nullptr, 10)));
    reliability::launch_game(engine);
    if (!frames_until(engine, 5000, [] { return bool(AdsController::Instance); })) {
        std::fprintf(stderr, "ad watcher: the game made no ad facade\n");
        return 3;
    }
    engine.run_frames(10);
    say("started " + std::to_string(coins()));
    // The first rewarded ad loads after consent and the SDK's start.
    if (!frames_until(engine, 20000, [&] { return network.count("loaded", "rewarded") > 0; })) {
        std::fprintf(stderr, "ad watcher: no rewarded ad loaded\n");
        return 3;
    }
    for (;;) {
        auto& offer = engine.create_object("free coins offer").add<FreeCoinsOffer>();
        const int before = coins();
        say("asking " + std::to_string(before));
        offer.watch_video();
        if (!frames_until(engine, 3, [&] { return bool(network.current_full_screen_ad()); })) {
            say("not shown");
            engine.destroy(offer.object());
            engine.run_frames(30);  // time for a load
            continue;
        }
        say("ad up");
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        network.close_current_ad();
        const bool paid = frames_until(engine, 10, [&] {
            return coins() == before + offer.coins && engine::prefs().pending_changes() == 0;
        });
        say((paid ? "paid " : "not paid ") + std::to_string(coins()));
        engine.destroy(offer.object());
        engine.run_frames(3);
    }
}
