// SDK-faults harness: the game plays under a monkey while the ad and consent SDK misbehave in
// each of the ways a network and an SDK can (consent errors, consent never or late answered,
// events on the SDK's own thread, no fill, loads answered with neither ad nor error or answered
// twice, shows that fail, ads never dismissed or closed before they open, a reward granted twice,
// a "no" to consent, a failed initialisation), while the analytics SDK's dependency check fails,
// hangs or answers late, and while the game objects that asked for an ad are gone before its
// callbacks come. Every third ask for a rewarded ad is made with the app in the background.
// Invariants, checked after every frame: the ad SDK is not started (so nothing is preloaded)
// before consent allows ads, a show earns at most one reward, frames keep advancing (a watchdog),
// nothing throws; at the end of every app run, every analytics event the SDK took is in its
// event file.
//
// Requests the design makes before consent (the app-open ad at start-up, banners and full-screen
// ads a screen asks for) are counted and printed, not failed.
//
// Quick: 60 s of play per fault. STREETLINE_SDK_FAULT_SECONDS sets the long run's;
// STREETLINE_SDK_FAULT=TEXT plays only the faults whose name contains TEXT.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/ads_controller.h"
#include "game/frontend/free_coins_offer.h"
#include "kits/ads_sdk/ads_sdk.h"
#include "kits/analytics_sdk/analytics_sdk.h"
#include "tests/reliability/monkey.h"
#include "tests/reliability/reliability_env.h"
#include "tests/reliability/watchdog.h"
#include "tests/support/fixture.h"

namespace {

using kits::ads_sdk::ConsentInformation;
using kits::ads_sdk::Network;
using kits::ads_sdk::NetworkSettings;
using kits::analytics_sdk::Analytics;

struct Fault {
    const char*                           name;
    std::function<void(NetworkSettings&)> settings;
    bool                                  events_off_main_thread = false;
    bool                                  close_ads_late         = false;  // the player leaves ads up for 60 s
    std::function<void(Analytics&)>       analytics              = {};
    double                                release_checks_after   = -1;     // seconds of play; -1 never
    bool                                  owners_gone            = false;  // the asker is destroyed at once
};

const Fault kFaults[] = {
    {"consent update error", [](NetworkSettings& s) { s.fail_consent_update = true; }},
    {"consent form error", [](NetworkSettings& s) { s.fail_consent_form = true; }},
    {"consent answered no", [](NetworkSettings& s) { s.consent_answer = false; }},
    {"consent never answered", [](NetworkSettings& s) { s.latency = 1e7; }},
    {"consent answered late", [](NetworkSettings& s) { s.latency = 8; }},
    {"events on the SDK's thread", [](NetworkSettings&) {}, true},
    {"no fill", [](NetworkSettings& s) { s.fill_rate = 0; }},
    {"neither ad nor error", [](NetworkSettings& s) { s.null_results = true; }},
    {"network errors", [](NetworkSettings& s) { s.fail_loads = true; }},
    {"shows fail", [](NetworkSettings& s) { s.fail_shows = true; }},
    {"initialisation fails", [](NetworkSettings& s) { s.fail_init = true; }},
    {"ads never dismissed", [](NetworkSettings& s) { s.auto_close = false; }, false, true},
    {"load answered twice", [](NetworkSettings& s) { s.repeat_load_answers = true; }},
    {"reward granted twice", [](NetworkSettings& s) { s.repeat_rewards = true; }},
    {"closed before opened", [](NetworkSettings& s) { s.close_before_open = true; }},
    {"not a regulated region", [](NetworkSettings& s) { s.consent_region = kits::ads_sdk::ConsentRegion::NotRegulated; }},
    {"analytics check fails", [](NetworkSettings&) {}, false, false,
     [](Analytics& a) { a.set_reported_status(kits::analytics_sdk::DependencyStatus::UnavailableOther); }},
    {"analytics check hangs", [](NetworkSettings&) {}, false, false, [](Analytics& a) { a.set_hang_checks(true); }},
    {"analytics check answers late", [](NetworkSettings&) {}, false, false, [](Analytics& a) { a.set_hang_checks(true); }, 20},
    // Each ask comes from an offer that is destroyed in the frame it asked; every fourth ask the
    // app run ends before the next frame, with the load or show still under way.
    {"callbacks after their owner is gone", [](NetworkSettings& s) { s.latency = 2; }, false, false, {}, -1, true},
};

bool chosen(const Fault& fault) {
    const char* only = std::getenv("STREETLINE_SDK_FAULT");
    return !only || std::string(fault.name).find(only) != std::string::npos;
}

// Lines in the analytics event file of the data folder (every event the SDK took, over all runs).
long event_file_lines() {
    std::ifstream in(Analytics::current().event_file());
    long          lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

long events_taken() {
    long taken = 0;
    for (auto& [name, n] : Analytics::current().event_counts()) taken += long(n);
    return taken;
}

// A player's ask for a rewarded ad from the free-coins offer, whose object is destroyed at once:
// the ad's callbacks arrive after their owner is gone.
void ask_from_a_vanishing_offer(engine::Engine& engine) {
    auto& object = engine.create_object("vanishing offer");
    object.add<FreeCoinsOffer>().watch_video();
    engine.destroy(object);
}

// Reads the SDK's history after each frame and checks the invariants on what is new.
class InvariantWatch {
public:
    void check_new_entries() {
        Network& net = Network::current();
        for (auto& entry : net.take_history()) {
            const std::string kind = entry.value("kind", "");
            const std::string key  = entry.value("format", "") + "/" + entry.value("unit", "");
            const bool allowed = ConsentInformation::current().can_request_ads();
            if (kind == "init") {
                EXPECT_TRUE(allowed) << "the ad SDK was started before consent allowed ads: " << entry.dump();
            } else if (kind == "load") {
                ++loads;
                if (!allowed) ++loads_before_consent;
            } else if (kind == "show") {
                ++shows;
                rewards_of_show_[key] = 0;
            } else if (kind == "reward") {
                ++rewards;
                EXPECT_LE(++rewards_of_show_[key], 1) << "a second reward for one show: " << entry.dump();
            }
        }
    }
    long loads = 0, loads_before_consent = 0, shows = 0, rewards = 0;

private:
    std::map<std::string, int> rewards_of_show_;
};

class SdkFaultsHarness : public testing_support::EngineTest {};

TEST_F(SdkFaultsHarness, GameKeepsTheAdInvariantsUnderEverySdkFault) {
    const double             seconds = double(reliability::harness_size("STREETLINE_SDK_FAULT_SECONDS", 60));
    std::atomic<const char*> doing{"starting"};
    reliability::Watchdog    watchdog(reliability::watchdog_limit(), [&] { return doing.load(); });
    for (const Fault& fault : kFaults) {
        if (!chosen(fault)) continue;
        SCOPED_TRACE(fault.name);
        InvariantWatch                       watch;
        std::unique_ptr<reliability::Monkey> monkey;
        long                                 relaunches = 0, events_lost = 0, events_kept = 0;
        long                                 lines_at_start = 0;
        // Every event the SDK took in this app run must be in its file when the run ends.
        auto check_events = [&] {
            const long taken = events_taken(), written = event_file_lines() - lines_at_start;
            events_kept += taken;
            events_lost += taken - written;
            EXPECT_EQ(written, taken) << "analytics events taken but not in the event file";
        };
        // A new app run under the fault; a quit the monkey pressed starts another, as a player would.
        auto start_run = [&] {
            monkey.reset();
            restart();
            kits::ads_sdk::install(engine());
            Network::current().change_settings(fault.settings);
            kits::analytics_sdk::install(engine());
            if (fault.analytics) fault.analytics(Analytics::current());
            lines_at_start = event_file_lines();
            reliability::launch_game(engine());
            engine().run_frame();
            watchdog.beat();
            if (fault.events_off_main_thread) Network::current().set_events_on_main_thread(false);
            monkey = std::make_unique<reliability::Monkey>(engine(), 11 + unsigned(relaunches), [&] {
                watchdog.beat();
                watch.check_new_entries();
            });
        };
        start_run();
        // Every 5 s the player asks for a rewarded ad, as a reward button does; each ask may pay
        // once at most.
        std::vector<std::shared_ptr<int>> paid_per_ask;
        double played = 0, ad_up_since = -1, next_ask = 5;
        bool   end_run_now = false;  // a relaunch with the last ask still under way
        while (played < seconds && !HasFatalFailure()) {
            if (engine().quit_requested() || end_run_now) {
                EXPECT_FALSE(logged("Exception in")) << "something threw before relaunch " << relaunches + 1;
                check_events();
                ++relaunches;
                end_run_now = false;
                start_run();
            }
            if (fault.release_checks_after >= 0 && played >= fault.release_checks_after)
                Analytics::current().release_held_checks();
            const auto frames = engine().time().frame_count();
            if (played >= next_ask && AdsController::Instance) {
                next_ask += 5;
                auto paid = paid_per_ask.emplace_back(std::make_shared<int>(0));
                const bool in_background = paid_per_ask.size() % 3 == 0;
                if (in_background) engine().app_focus().report(false);
                if (fault.owners_gone)
                    ask_from_a_vanishing_offer(engine());
                else
                    AdsController::Instance->ShowRewardedAd_All([paid] { ++*paid; }, [] {});
                if (fault.owners_gone && paid_per_ask.size() % 4 == 0) {
                    end_run_now = true;
                    continue;
                }
                if (in_background) {
                    engine().run_frame();
                    watchdog.beat();
                    engine().app_focus().report(true);
                }
            }
            played += monkey->act();
            doing = monkey->doing();
            if (!engine().quit_requested()) {
                EXPECT_GT(engine().time().frame_count(), frames) << "frames stopped";
            }
            if (fault.close_ads_late && Network::current().current_full_screen_ad()) {
                if (ad_up_since < 0) ad_up_since = played;
                if (played - ad_up_since > 60) Network::current().close_current_ad();
            } else {
                ad_up_since = -1;
            }
        }
        Network::current().wait_for_callbacks();
        Analytics::current().wait_for_checks();
        engine().run_frame();
        check_events();
        long paid_asks = 0;
        for (auto& paid : paid_per_ask) {
            EXPECT_LE(*paid, 1) << "one ask for a rewarded ad paid " << *paid << " times";
            paid_asks += *paid > 0;
        }
        EXPECT_FALSE(logged("Exception in")) << "something threw";
        std::cout << "sdk faults: " << fault.name << ": " << played << " s, " << watch.loads << " loads (" << watch.loads_before_consent << " before consent), "
                  << watch.shows << " shows, " << watch.rewards << " rewards, " << paid_asks << " of " << paid_per_ask.size() << " asks paid, " << relaunches << " relaunches, "
                  << events_kept << " analytics events taken (" << events_lost << " not in the file)\n";
    }
}

}  // namespace
