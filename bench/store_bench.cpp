// The store's flush of 50 changed keys beside a bare SQLite transaction that writes the same 50
// rows with the same pragmas and schema: the flush should stay within 1.5x of the bare commit.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

#include "engine/store/preferences.h"

namespace {

namespace fs = std::filesystem;
// Two benchmarks commit the same 50 integer rows, one through Preferences and one through
// hand-written SQLite. Each run works in an empty folder under the temp directory and deletes it
// at the end. Values are built from a round counter, so each round writes new ones; setting them
// is outside the timed part for the store, while the bare run's binding is inside it.
constexpr int kKeys = 50;

fs::path fresh_folder(const char* name) {
    fs::path dir = fs::temp_directory_path() / ("streetline-bench-" + std::to_string(::getpid()) + "-" + name);
    // The library may call a benchmark function several times in one process, and the path is then
    // the same; a leftover database would make the bare run's CREATE TABLE fail.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<std::string> key_names() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("car_texture_" + std::to_string(i));
    return keys;
}

void BM_PreferencesFlush50(benchmark::State& state) {
    fs::path dir = fresh_folder("store");
    const auto keys = key_names();
    {
        // The inner scope destroys the store before its folder is removed.
        engine::Preferences store(dir);
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ++round;
            // Round 1 sets 50 to 99 and round 2 sets 100 to 149, so every key gets a different
            // value each round.
            for (int i = 0; i < kKeys; ++i) store.set_int(keys[i], round * kKeys + i);
            state.ResumeTiming();
            if (!store.flush()) state.SkipWithError("flush failed");
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PreferencesFlush50)->Unit(benchmark::kMicrosecond);

void BM_BareSqliteCommit50(benchmark::State& state) {
    fs::path dir = fresh_folder("bare");
    const auto keys = key_names();
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    // With WAL and synchronous=NORMAL an ordinary commit does not wait for a disk sync. The table
    // must exist before the upsert can be prepared.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* begin  = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();  // the same pause as the store's run, so both carry its cost
        ++round;
        state.ResumeTiming();
        sqlite3_step(begin);
        sqlite3_reset(begin);
        for (int i = 0; i < kKeys; ++i) {
            // SQLITE_STATIC makes SQLite keep the pointer without a copy, which holds because keys
            // is not touched again and outlives the statement.
            sqlite3_bind_text(upsert, 1, keys[i].data(), int(keys[i].size()), SQLITE_STATIC);
            sqlite3_bind_int64(upsert, 2, round * kKeys + i);
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
        }
        if (sqlite3_step(commit) != SQLITE_DONE) state.SkipWithError("commit failed");
        sqlite3_reset(commit);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so these
    // go first.
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    fs::remove_all(dir);
}
BENCHMARK(BM_BareSqliteCommit50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
