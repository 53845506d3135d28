// Ad-kill harness: the game asks for rewarded ads again and again (the free-coins offer) and is
// killed with SIGKILL at a random moment, most often while a full-screen ad is up, sometimes
// while the reward is being paid and stored. After each kill: the store passes the integrity
// check and was not moved aside; the balance is the one before the last ask, or that plus one
// reward (a reward at most once per show), and exactly that plus one reward when the victim had
// reported the reward stored; then the game starts again on the store and shows that balance.
//
// STREETLINE_AD_KILLS sets the number of kills (10 here, 1,000 in the long run).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "game/frontend/free_coins_offer.h"
#include "tests/reliability/reliability_env.h"
#include "tests/reliability/victim_process.h"

namespace {

namespace fs = std::filesystem;
using reliability::Clock;

// What the victim said about the balance, as its lines came.
struct WatcherLines {
    std::optional<int> started, asking, stored;  // stored: a paid reward's balance after asking
    bool               ad_up = false;
    long               asks = 0, paid = 0;

    bool take(const std::string& line) {
        auto number = [&](const char* prefix) -> std::optional<int> {
            const std::string p = prefix;
            if (line.rfind(p, 0) != 0) return std::nullopt;
            return std::stoi(line.substr(p.size()));
        };
        if (auto n = number("started ")) started = n;
        if (auto n = number("asking ")) {
            asking = n;
            stored.reset();
            ad_up = false;
            ++asks;
        }
        if (auto n = number("paid ")) {
            stored = n;
            ++paid;
        }
        if (line == "ad up") ad_up = true;
        return true;
    }
};

struct AdKillFigures {
    long kills = 0, during_ads = 0, after_pay = 0, asks = 0, paid = 0, rewards_in_flight_kept = 0;
};

TEST(AdKillHarness, KillsDuringFullScreenAdsLoseNoRewardAndPayNoneTwice) {
    const long long kills  = reliability::harness_size("STREETLINE_AD_KILLS", 10);
    const int       reward = FreeCoinsOffer{}.coins;
    const fs::path  root   = fs::temp_directory_path() / ("streetline-ad-kill-" + std::to_string(::getpid()));
    const fs::path  data   = root / "data";
    fs::remove_all(root);
    fs::create_directories(data);
    std::mt19937       rng(20261224);
    AdKillFigures      figures;
    std::optional<int> verified;  // the balance the file held after the previous kill
    const auto         started = Clock::now();

    for (long long kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        const fs::path log = root / "watcher.log";
        reliability::Victim v = reliability::spawn_victim(AD_WATCHER, {data.string(), std::to_string(kill + 1)}, log);
        ASSERT_GT(v.pid, 0) << "cannot start " << AD_WATCHER;
        reliability::LineReader reader(v.out);
        WatcherLines            said;
        // The game starts on what is stored, then plays up to a chosen ask.
        const long ask_to_kill = std::uniform_int_distribution<long>(1, 3)(rng);
        const bool after_pay   = std::uniform_int_distribution<int>(0, 3)(rng) == 0;  // else while the ad is up
        bool       reached     = false;
        reader.read_until(Clock::now() + std::chrono::seconds(120), [&](const std::string& line) {
            said.take(line);
            reached = said.asks >= ask_to_kill && (after_pay ? said.stored.has_value() : said.ad_up);
            return !reached && said.asks <= ask_to_kill + 20;
        });
        ASSERT_TRUE(said.started) << "the game did not start on the store; see " << log;
        if (verified) {
            EXPECT_EQ(*said.started, *verified) << "the game shows another balance than stored";
        }
        if (!reached) {
            ::kill(v.pid, SIGKILL);
            FAIL() << "no ad came up in " << said.asks << " asks; see " << log;
        }
        // Still in the ad (or just past the payment) for a random few milliseconds.
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng));
        reader.read_until(Clock::now() + delay, [&](const std::string& line) { return said.take(line); });
        const bool ended_by_kill = reliability::kill_victim(v);
        reader.read_until(Clock::now() + std::chrono::seconds(5), [&](const std::string& line) { return said.take(line); });
        ::close(v.out);
        ASSERT_TRUE(ended_by_kill) << "the game ended by itself; see " << log;
        ++figures.kills;
        ++(after_pay ? figures.after_pay : figures.during_ads);
        figures.asks += said.asks;
        figures.paid += said.paid;

        reliability::StoreCheck check = reliability::check_store(data / "prefs.sqlite");
        ASSERT_TRUE(check.opened) << check.integrity;
        ASSERT_EQ(check.integrity, "ok");
        ASSERT_FALSE(reliability::moved_aside(data)) << "the store was moved aside";
        auto it = check.values.find("UserMoney");
        const int stored = it == check.values.end() ? 0 : it->second.get<int>();  // none yet: the game shows 0
        ASSERT_TRUE(said.asking);
        if (said.stored) {
            EXPECT_EQ(stored, *said.stored) << "a reward reported stored is not in the file";
        } else {
            EXPECT_TRUE(stored == *said.asking || stored == *said.asking + reward)
                << "balance " << stored << " after an ask at " << *said.asking << " (reward " << reward << ")";
            if (stored == *said.asking + reward) ++figures.rewards_in_flight_kept;
        }
        EXPECT_LE(stored - *said.asking, reward) << "a show paid more than one reward";
        verified = stored;
        if (HasFailure()) break;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::cout << "ad-kill harness: " << figures.kills << " kills (" << figures.during_ads << " while an ad was up, "
              << figures.after_pay << " just after a reward was stored), " << figures.asks << " asks, " << figures.paid
              << " rewards paid and stored, " << figures.rewards_in_flight_kept
              << " rewards in flight at the kill found stored, last balance " << verified.value_or(0) << ", "
              << seconds << " s\n";
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
