// Crash harness: a writer plays on the store (purchases, garage choices, profile edits, the app
// going to the background) and is killed with SIGKILL at random moments; after each kill the
// file is opened again and must pass the integrity check, hold every value of the last
// acknowledged flush (or of the one in flight, whole), keep the coins invariant, and not have
// been moved aside. The next writer continues from what is stored.
//
// STREETLINE_CRASH_KILLS sets the number of kills (50 here, 10,000 in the long run).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include "tests/reliability/reliability_env.h"
#include "tests/reliability/tools/store_play.h"
#include "tests/reliability/victim_process.h"

namespace {

namespace fs = std::filesystem;
using reliability::Clock;
using reliability::LineReader;
using reliability::StoredValues;
using reliability::check_store;
using reliability::moved_aside;
using reliability::StoreCheck;

// An absent key counts as step 0, as in the empty map before the first kill.
int step_of(const StoredValues& values) {
    auto it = values.find(reliability::kStepKey);
    return it == values.end() ? 0 : it->second.get<int>();
}

struct CrashFigures {
    long long kills = 0, acknowledged = 0, after_background = 0, in_flight_kept = 0;
};

// The checks hang on the step number kept among the stored values: the last acknowledged step is
// the lowest the file may hold, and the values announced for the step it does hold must match it
// key for key. All rounds share one folder, so each writer starts on what the previous kill left.
TEST(CrashHarness, KillsAtRandomMomentsOfFlushingPlayLoseNoFlushedValue) {
    const long long kills = reliability::harness_size("STREETLINE_CRASH_KILLS", 50);
    const fs::path  root  = fs::temp_directory_path() / ("streetline-crash-" + std::to_string(::getpid()));
    const fs::path  data  = root / "data";
    fs::remove_all(root);
    fs::create_directories(data);
    // The fixed seed repeats the same choices and delays, but where a kill lands in the writer's
    // work still depends on timing.
    std::mt19937 rng(20261224);
    CrashFigures figures;
    StoredValues verified;  // what the file held after the previous kill
    const auto   started = Clock::now();

    for (long long kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        reliability::Victim w = reliability::spawn_victim(STORE_WRITER, {data.string(), std::to_string(kill + 1)}, root / "writer.log");
        ASSERT_GT(w.pid, 0) << "cannot start " << STORE_WRITER;
        LineReader reader(w.out);
        // Seeded with the previous round's values, so a writer killed before its first flush lands
        // still finds its step here; in the first round that is step 0 with no values.
        std::map<int, StoredValues> announced{{step_of(verified), verified}};
        int  acked = step_of(verified);
        bool ready = false, last_was_background = false;
        const bool kill_after_background = std::uniform_int_distribution<int>(0, 4)(rng) == 0;
        bool       stop_now = false, killed = false;
        // Returning false ends the current read: at the ready line, or at the flush that a
        // background kill waits for.
        auto on_line = [&](const std::string& line) {
            if (line.rfind("ready ", 0) == 0) {
                ready = true;
                return false;
            }
            if (line.rfind("state ", 0) == 0) {
                StoredValues v = nlohmann::json::parse(line.substr(6)).get<StoredValues>();
                // The next flush belongs to this state, not to an earlier trip to the background.
                last_was_background = false;
                announced[step_of(v)] = std::move(v);
            } else if (line.rfind("flushed ", 0) == 0) {
                acked = std::stoi(line.substr(8));
                ++figures.acknowledged;
                // After the kill the leftover lines must all be taken, so this stop is off;
                // otherwise later acknowledgements would stay unread.
                if (kill_after_background && last_was_background && !killed) {
                    stop_now = true;
                    return false;
                }
            } else if (line == "background") {
                last_was_background = true;
            }
            return true;
        };
        reader.read_until(Clock::now() + std::chrono::seconds(60), on_line);
        ASSERT_TRUE(ready) << "the writer did not start; see " << (root / "writer.log");
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 25000)(rng));
        // A background kill waits up to five seconds for that flush to be acknowledged, then
        // strikes at once; the others fall 0 to 25 ms after the ready line.
        reader.read_until(Clock::now() + (kill_after_background ? std::chrono::seconds(5) : delay), on_line);
        const bool ended_by_kill = reliability::kill_victim(w);
        killed = true;
        // Without them, a state announced just before the kill would be missing from the map, and
        // a step rightly in the file would fail the lookup below.
        reader.read_until(Clock::now() + std::chrono::seconds(5), on_line);  // lines written before the kill
        ::close(w.out);
        ASSERT_TRUE(ended_by_kill) << "the writer ended by itself; see " << (root / "writer.log");
        ++figures.kills;
        if (stop_now) ++figures.after_background;

        StoreCheck check = check_store(data / "prefs.sqlite");
        ASSERT_TRUE(check.opened) << check.integrity;
        ASSERT_EQ(check.integrity, "ok");
        ASSERT_FALSE(moved_aside(data)) << "the store was moved aside";
        const int stored = step_of(check.values);
        // With step 6 acknowledged, a file at 5 has lost a flush, 6 is exact, and 7 means the
        // flush in flight landed without its acknowledgement being read.
        ASSERT_GE(stored, acked) << "flushed values lost: the file is at step " << stored << ", step " << acked
                                 << " was acknowledged";
        auto it = announced.find(stored);
        ASSERT_NE(it, announced.end()) << "the file holds step " << stored << ", which no flush wrote whole";
        EXPECT_EQ(nlohmann::json(check.values), nlohmann::json(it->second)) << "values of step " << stored;
        std::string why;
        EXPECT_TRUE(reliability::coins_invariant_holds(check.values, why)) << why;
        if (stored > acked) ++figures.in_flight_kept;
        verified = check.values;
        if (HasFatalFailure() || HasFailure()) break;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::cout << "crash harness: " << figures.kills << " kills, " << figures.acknowledged
              << " acknowledged flushes, " << figures.after_background << " kills right after a background flush, "
              << figures.in_flight_kept << " flushes in flight found whole, last step " << step_of(verified) << ", "
              << seconds << " s\n";
    // A failed run keeps its folder, with the store and the writer's log, to look into.
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
