// Stored-values harness: the store file holds a bad value under a key the game reads (absent,
// the wrong type, -1, one past the largest meaningful value, INT_MIN, INT_MAX, INT64_MIN, an
// infinite float where SQLite keeps no NaN, 1 MB of text, invalid UTF-8); the game then starts
// the loading screen (privacy and daily-reward panels), the menu and the city. Nothing may throw,
// and frames must go on in each scene.
//
// Quick: one file per bad value with every key holding it. STREETLINE_RELIABILITY_LONG=1: every
// key with every bad value, one at a time.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "scenes/boot_scene.h"
#include "scenes/build_list.h"
#include "scenes/game_operations.h"
#include "tests/reliability/reliability_env.h"
#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { integer, text };

struct StoredKey {
    const char* name;
    Kind        kind;
    long long   past_max;  // one past the largest value the game means
};

// Every key the game, its kits and the ad SDK read at the menu or in the city.
const StoredKey kKeys[] = {
    {"GamePlayFirstTime", Kind::integer, 5},
    {"UserMoney", Kind::integer, 1LL + INT_MAX},
    {"CurrentPlayer", Kind::integer, 12},
    {"profile", Kind::integer, 2},
    {"playername", Kind::text, 0},
    {"Age", Kind::text, 0},
    {"profilepic", Kind::integer, 12},
    {"flagpic", Kind::integer, 12},
    {"music", Kind::integer, 2},
    {"sound", Kind::integer, 2},
    {"MobileControl", Kind::integer, 4},
    {"AdsRemoved", Kind::integer, 2},
    {"MY_REWARD_KEY", Kind::integer, 1LL + INT_MAX},
    {"TotalScore", Kind::integer, 1LL + INT_MAX},
    {"car_texture_0", Kind::integer, 12},
    {"car_tyre_0", Kind::integer, 12},
    {"car_spoiler_0", Kind::integer, 12},
    {"car_texture_1", Kind::integer, 12},
    {"car_owned_1", Kind::integer, 2},
    {"Level_1_Completed", Kind::integer, 2},
    {"rewards.daily.last_date", Kind::integer, 1LL + INT_MAX},
    {"rewards.daily.last_day", Kind::integer, 7},
    {"rewards.timed.last_claim_0", Kind::text, 0},
    {"ads_sdk.consent_status", Kind::integer, 4},
    {"ads_sdk.consent_answer", Kind::integer, 2},
};

// How one bad value goes into the file for a key; false: the key is left out.
using ValueWriter = std::function<bool(sqlite3_stmt*, const StoredKey&)>;

struct BadValue {
    const char* name;
    ValueWriter      bind;
};

bool bind_int(sqlite3_stmt* s, long long v) { return sqlite3_bind_int64(s, 2, v) == SQLITE_OK; }
bool bind_text(sqlite3_stmt* s, const std::string& t) {
    return sqlite3_bind_text(s, 2, t.data(), int(t.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}
// The number as an int for int keys, as its decimal text for text keys.
ValueWriter number(long long v) {
    return [v](sqlite3_stmt* s, const StoredKey& k) {
        return k.kind == Kind::integer ? bind_int(s, v) : bind_text(s, std::to_string(v));
    };
}

const std::vector<BadValue>& bad_values() {
    static const std::vector<BadValue> values = {
        {"absent", [](sqlite3_stmt*, const StoredKey&) { return false; }},
        {"wrong type", [](sqlite3_stmt* s, const StoredKey& k) {
             return k.kind == Kind::integer ? bind_text(s, "seven") : bind_int(s, 7);
         }},
        {"-1", number(-1)},
        {"max+1", [](sqlite3_stmt* s, const StoredKey& k) {
             return k.kind == Kind::integer ? bind_int(s, k.past_max) : bind_text(s, "9223372036854775808");
         }},
        {"INT_MIN", number(INT_MIN)},
        {"INT_MAX", number(INT_MAX)},
        {"INT64_MIN", number(std::numeric_limits<std::int64_t>::min())},
        {"infinite float", [](sqlite3_stmt* s, const StoredKey&) {
             return sqlite3_bind_double(s, 2, std::numeric_limits<double>::infinity()) == SQLITE_OK;
         }},
        {"1 MB text", [](sqlite3_stmt* s, const StoredKey&) { return bind_text(s, std::string(1 << 20, '7')); }},
        {"invalid UTF-8", [](sqlite3_stmt* s, const StoredKey&) { return bind_text(s, "Pl\xff\xfe\xc3y"); }},
    };
    return values;
}

// Writes a store file as the game's store makes it, holding `value` under each of `keys`.
void write_store(const fs::path& file, const std::vector<StoredKey>& keys, const BadValue& value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;"
                           "PRAGMA user_version=1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO prefs(key, value) VALUES(?1, ?2)", -1, &insert, nullptr), SQLITE_OK);
    for (const StoredKey& key : keys) {
        sqlite3_bind_text(insert, 1, key.name, -1, SQLITE_STATIC);
        if (!value.bind(insert, key)) {
            sqlite3_reset(insert);
            continue;
        }
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << key.name << ": " << sqlite3_errmsg(db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

class StoredValuesHarness : public testing_support::EngineTest {
protected:
    // A new app run on a data folder holding `value` under `keys`, through the menu and the city.
    void start_menu_and_city(const std::vector<StoredKey>& keys, const BadValue& value) {
        const fs::path folder = data_dir() / ("case-" + std::to_string(++cases_));
        fs::create_directories(folder);
        write_store(folder / "prefs.sqlite", keys, value);
        if (HasFatalFailure()) return;
        restart([folder](engine::EngineConfig& config) { config.data_dir = folder; });
        scenes::register_game_operations(engine().operations());
        engine().set_build_list(scenes::build_list());
        engine().set_service(std::make_shared<scenes::BootSettings>(scenes::BootSettings{true, false}));
        engine().load_scene(0);
        run_frames(1);
        for (const char* scene : {"Loading", "MainMenu", "gameplay"}) {
            SCOPED_TRACE(scene);
            ASSERT_TRUE(engine().load_scene(scene));
            const auto frames_before = engine().time().frame_count();
            run_seconds(2);
            ASSERT_NE(engine().active_scene(), nullptr);
            EXPECT_EQ(engine().active_scene()->name(), scene);
            EXPECT_GT(engine().time().frame_count(), frames_before + 60) << "frames stopped";
            EXPECT_FALSE(logged("Exception in")) << "something threw with the stored values";
        }
        std::size_t errors = 0;
        std::string first;
        for (auto& line : log().take_new_lines())
            if (line.level == engine::LogLevel::error && errors++ == 0) first = line.text;
        std::cout << "stored values: " << value.name << " under " << keys.size() << " key(s): " << errors
                  << " error lines" << (first.empty() ? "" : "; first: " + first.substr(0, 160)) << "\n";
    }
    int cases_ = 0;
};

TEST_F(StoredValuesHarness, MenuAndCityStartWithEveryBadValueUnderEveryKey) {
    const std::vector<StoredKey> all(std::begin(kKeys), std::end(kKeys));
    for (const BadValue& value : bad_values()) {
        if (reliability::long_run()) {
            for (const StoredKey& key : all) {
                SCOPED_TRACE(std::string(key.name) + " = " + value.name);
                start_menu_and_city({key}, value);
            }
        } else {
            SCOPED_TRACE(std::string("every key = ") + value.name);
            start_menu_and_city(all, value);
        }
    }
}

}  // namespace
