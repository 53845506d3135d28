/*
 * Exercises the preferences store through its public calls: typed reads and writes, what a flush
 * saves, what survives a reopened store or a killed process, and what happens to files it cannot
 * read. Values go from a setter into the store's memory, count as pending, and reach the SQLite
 * file on flush(); most checks then open a second store on the same folder to see what was really
 * written. The last tests go through the engine, where quitting or losing the focus does the
 * flush. Log lines are checked too, so a change in the wording of a message can fail a test here.
 */
#include "engine/store/preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/fixture.h"

namespace {

using engine::Preferences;
using engine::PrefValue;
namespace fs = std::filesystem;

class PreferencesTest : public testing_support::EngineTest {
protected:
    // A store of its own, beside the one the fixture's engine holds.
    fs::path dir() const { return data_dir() / "own"; }
    fs::path file() const { return dir() / "prefs.sqlite"; }
    // Builds a separate store on the same folder at each call. A test that checks what was saved
    // first ends the earlier store's scope or resets it, so that the new one gets its values from
    // the file.
    std::unique_ptr<Preferences> open() { return std::make_unique<Preferences>(dir()); }
    // An engine of its own on dir(), with nothing installed and programming errors fatal.
    engine::EngineConfig bare_engine_config() const {
        engine::EngineConfig config;
        config.data_dir                 = dir();
        config.echo_log                 = false;
        config.fatal_programming_errors = true;
        return config;
    }

    // Counts one entry for each file moved aside: the -wal and -shm files that may travel with it
    // are left out. dir() must exist, since directory_iterator throws on a missing folder.
    std::vector<fs::path> moved_aside() const {
        std::vector<fs::path> found;
        for (auto& entry : fs::directory_iterator(dir()))
            if (std::string name = entry.path().filename().string();
                name.starts_with("prefs.sqlite.broken-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                found.push_back(entry.path());
        return found;
    }
    void write_file(const std::string& bytes) {
        fs::create_directories(dir());
        // Opening for output truncates, so the file holds exactly these bytes afterwards; binary
        // mode keeps them unconverted.
        std::ofstream(file(), std::ios::binary) << bytes;
    }
    static std::string read_bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

TEST_F(PreferencesTest, AbsentKeysAndKeysOfAnotherTypeYieldTheFallback) {
    auto store = open();
    EXPECT_EQ(store->get_int("music"), 0);
    EXPECT_EQ(store->get_int("music", 1), 1);
    EXPECT_EQ(store->get_float("volume"), 0.0f);
    EXPECT_EQ(store->get_float("volume", 0.5f), 0.5f);
    EXPECT_EQ(store->get_string("playername"), "");
    EXPECT_EQ(store->get_string("playername", "guest"), "guest");

    store->set_int("i", 7);
    store->set_float("f", 2.5f);
    store->set_string("s", "12");
    // Numbers are not converted between types either: the int 7 read as a float gives the fallback
    // -1, not 7.0.
    EXPECT_EQ(store->get_float("i", -1), -1);
    EXPECT_EQ(store->get_string("i", "x"), "x");
    EXPECT_EQ(store->get_int("f", -1), -1);
    EXPECT_EQ(store->get_string("f", "x"), "x");
    EXPECT_EQ(store->get_int("s", -1), -1);  // no parsing of text as a number
    EXPECT_EQ(store->get_float("s", -1), -1);
    EXPECT_EQ(store->get_int("i", -1), 7);

    // A write of another type replaces the value and its type.
    store->set_string("i", "seven");
    EXPECT_EQ(store->get_int("i", -1), -1);
    EXPECT_EQ(store->get_string("i"), "seven");
    // A read that falls back because of a missing key or another type is an ordinary result, so it
    // must leave no message in the log.
    EXPECT_FALSE(logged("Preference"));
}

TEST_F(PreferencesTest, KeysAreCaseSensitive) {
    auto store = open();
    store->set_int("music", 0);
    EXPECT_FALSE(store->has_key("Music"));
    EXPECT_EQ(store->get_int("Music", 1), 1);
    store->set_int("Music", 5);
    EXPECT_EQ(store->get_int("music", 1), 0);
}

TEST_F(PreferencesTest, ReadsNeverCreateKeys) {
    {
        auto store = open();
        store->get_int("a");
        store->get_float("b", 1);
        store->get_string("c", "d");
        store->has_key("e");
        EXPECT_FALSE(store->has_key("a"));
        // Reading with a fallback must not store that fallback: neither the pending count nor the
        // table may grow, and after the reopening below only the key that was set is there.
        EXPECT_EQ(store->pending_changes(), 0u);
        EXPECT_TRUE(store->all().empty());
        store->set_int("kept", 1);
        EXPECT_TRUE(store->flush());
    }
    auto again = open();
    ASSERT_EQ(again->all().size(), 1u);
    EXPECT_EQ(again->all()[0].first, "kept");
}

TEST_F(PreferencesTest, FlushedValuesSurviveReopeningExactly) {
    // Values at the edges of each type, and keys that would break SQL built by joining strings.
    // The string with a nul gives its length, 3, because without it the text would end after "a".
    std::vector<std::pair<std::string, PrefValue>> cases = {
        {"", 1},  // the empty key is a key like any other
        {"'; DROP TABLE prefs; --", std::string("bound, not spliced")},
        {"Level_-1_Completed", 1},
        {"float denormal", std::numeric_limits<float>::denorm_min()},
        {"float infinity", std::numeric_limits<float>::infinity()},
        {"float negative zero", -0.0f},
        {"float third", 1.0f / 3.0f},
        {"int max", std::numeric_limits<int>::max()},
        {"int min", std::numeric_limits<int>::min()},
        {"string empty", std::string()},
        {"string with nul", std::string("a\0b", 3)},
        {"string utf-8", std::string("Zoë 東京 🚗")},
        {"Ünïcode kéy", 3},
    };
    {
        auto store = open();
        // The visitor takes the value by copy, so decltype(v) is plain int, float or std::string
        // and the comparisons below match; with a reference parameter they would not, and every
        // value would fall through to set_string.
        for (auto& [key, value] : cases)
            std::visit([&, &key = key](auto v) {
                if constexpr (std::is_same_v<decltype(v), int>) store->set_int(key, v);
                else if constexpr (std::is_same_v<decltype(v), float>) store->set_float(key, v);
                else store->set_string(key, v);
            }, value);
        EXPECT_EQ(store->pending_changes(), cases.size());
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(store->pending_changes(), 0u);
    }
    auto again = open();
    auto all   = again->all();
    // std::string compares by unsigned bytes, so the empty key sorts first and the key that starts
    // with a non-ASCII letter sorts last. The expected list needs this order because it is
    // compared with all() index by index.
    std::sort(cases.begin(), cases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    ASSERT_EQ(all.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_EQ(all[i].first, cases[i].first);  // the table is in key order
        // The type is asserted before the value is taken out, as std::get throws when the variant
        // holds another type. An int that came back as a float would stop here.
        ASSERT_EQ(all[i].second.index(), cases[i].second.index());
        if (auto* f = std::get_if<float>(&cases[i].second)) {
            float back = std::get<float>(all[i].second);
            EXPECT_EQ(back, *f);
            // -0.0f == 0.0f is true, so the comparison above cannot see a lost sign; the sign bit
            // can.
            EXPECT_EQ(std::signbit(back), std::signbit(*f));
        } else {
            EXPECT_EQ(all[i].second, cases[i].second);
        }
    }
    EXPECT_FALSE(logged("skipped"));
}

TEST_F(PreferencesTest, PendingChangesCountKeysAndIgnoreWritesOfTheSameValue) {
    auto store = open();
    store->set_int("a", 1);
    store->set_int("a", 2);
    store->set_string("b", "x");
    // Three writes but two keys: the second write to "a" replaces the first pending one and adds
    // nothing to the count.
    EXPECT_EQ(store->pending_changes(), 2u);
    ASSERT_TRUE(store->flush());

    store->set_int("a", 2);       // what it holds already
    store->set_string("b", "x");
    EXPECT_EQ(store->pending_changes(), 0u);
    store->set_float("a", 2.0f);  // same number, another type: a change
    EXPECT_EQ(store->pending_changes(), 1u);
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->flush());  // nothing left to write is no failure
}

// A write is a change whenever the stored bits or the type differ: a float overwritten by
// another float, or a float key written as an int or a string.
TEST_F(PreferencesTest, WritesOverAFloatAreChangesAndAreSaved) {
    struct Case {
        const char*                       name;
        float                             first;
        std::function<void(Preferences&)> write;
        PrefValue                         expected;
    };
    // In the negative zero case the two values compare equal with ==, so a store that used == to
    // drop repeated writes would report 0 pending changes and lose the sign.
    const Case cases[] = {
        {"another float", 1.5f, [](Preferences& s) { s.set_float("speed", 2.5f); }, 2.5f},
        {"negative zero over zero", 0.0f, [](Preferences& s) { s.set_float("speed", -0.0f); }, -0.0f},
        {"an int", 1.5f, [](Preferences& s) { s.set_int("speed", 1); }, 1},
        {"a string", 1.5f, [](Preferences& s) { s.set_string("speed", "fast"); }, std::string("fast")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a folder; a "speed" left by the case before could otherwise
        // make the first write a repeat.
        fs::remove_all(dir());
        {
            auto store = open();
            store->set_float("speed", c.first);
            ASSERT_TRUE(store->flush());
            c.write(*store);
            EXPECT_EQ(store->pending_changes(), 1u);
            ASSERT_TRUE(store->flush());
        }
        // The store is a temporary that is gone at the end of this statement; auto makes all a
        // copy that outlives it.
        auto all = open()->all();
        ASSERT_EQ(all.size(), 1u);
        ASSERT_EQ(all[0].second.index(), c.expected.index());
        if (auto* f = std::get_if<float>(&c.expected)) {
            EXPECT_EQ(std::get<float>(all[0].second), *f);
            EXPECT_EQ(std::signbit(std::get<float>(all[0].second)), std::signbit(*f));
        } else {
            EXPECT_EQ(all[0].second, c.expected);
        }
    }
}

// A stored integer that does not fit 32 bits (a file written by something else, or damaged) is
// skipped with an error, never cut down to another number.
TEST_F(PreferencesTest, StoredIntegersBeyondThirtyTwoBitsAreSkippedNotTruncated) {
    {
        // This store creates the file and its table, and is closed again before the plain SQLite
        // connection below adds rows.
        auto store = open();
        store->set_int("kept", 5);
        ASSERT_TRUE(store->flush());
    }
    // The first two are one past each end of the int range. 4294967297 is 2^32 + 1 and would
    // become 1 if cut to 32 bits, and the smallest long long would become 0: both look like
    // ordinary values, so only the skip and its error show that something was wrong.
    const long long values[] = {2147483648LL, -2147483649LL, 4294967297LL, std::numeric_limits<long long>::min()};
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO prefs(key, value) VALUES(?1, ?2)", -1, &insert, nullptr), SQLITE_OK);
    for (long long v : values) {
        const std::string key = "wide " + std::to_string(v);
        // SQLITE_TRANSIENT makes SQLite copy the text. sqlite3_reset keeps the bindings, so
        // without the copy the statement would still point at key after the iteration has
        // destroyed it.
        sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, v);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    // The statement has to go first: sqlite3_close refuses with SQLITE_BUSY while a prepared
    // statement is left.
    sqlite3_finalize(insert);
    sqlite3_close(db);

    auto store = open();
    for (long long v : values) {
        SCOPED_TRACE(v);
        EXPECT_FALSE(store->has_key("wide " + std::to_string(v)));
        EXPECT_EQ(store->get_int("wide " + std::to_string(v), 7), 7);
        EXPECT_TRUE(logged(std::to_string(v) + " is not a 32-bit int", engine::LogLevel::error));
    }
    EXPECT_EQ(store->get_int("kept"), 5) << "the rows that fit are kept";
}

TEST_F(PreferencesTest, NanIsRefusedAndTheOldValueKept) {
    auto store = open();
    store->set_float("f", 1.5f);
    store->set_float("f", std::nanf(""));
    EXPECT_EQ(store->get_float("f"), 1.5f);
    EXPECT_TRUE(logged("NaN", engine::LogLevel::error));
}

TEST_F(PreferencesTest, DeletionsAreFlushedLikeWrites) {
    {
        auto store = open();
        store->set_int("gone", 1);
        store->set_int("stays", 2);
        ASSERT_TRUE(store->flush());
        store->delete_key("gone");
        // Deleting an absent key is no change, so the count checked below is 1, for "gone" alone.
        store->delete_key("never there");
        EXPECT_FALSE(store->has_key("gone"));
        EXPECT_EQ(store->get_int("gone", -1), -1);
        EXPECT_EQ(store->pending_changes(), 1u);
        ASSERT_TRUE(store->flush());
        // Deleted and written again before a flush: the new value wins.
        store->delete_key("stays");
        store->set_int("stays", 3);
        ASSERT_TRUE(store->flush());
    }
    auto again = open();
    EXPECT_FALSE(again->has_key("gone"));
    EXPECT_TRUE(again->has_key("stays"));
    EXPECT_EQ(again->get_int("stays"), 3);
}

TEST_F(PreferencesTest, UnflushedWritesAreLostWhenTheStoreIsDropped) {
    {
        auto store = open();
        store->set_int("flushed", 1);
        ASSERT_TRUE(store->flush());
        // The same key is changed after its flush, so reopening must give the flushed 1 and not
        // the later 2.
        store->set_int("flushed", 2);
        store->set_int("unflushed", 1);
    }
    auto again = open();
    EXPECT_EQ(again->get_int("flushed"), 1);
    EXPECT_FALSE(again->has_key("unflushed"));
}

// The child process exits at once, with no destructors run, after writes it never flushed.
TEST_F(PreferencesTest, AProcessEndingAbruptlyKeepsOnlyWhatItFlushed) {
    fs::create_directories(dir());
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child has to leave through _exit: returning from here would let it carry on with the
    // rest of the test program as a second copy.
    if (child == 0) {
        Preferences store(dir());
        store.set_int("UserMoney", 1500);
        store.set_string("playername", "Ana");
        // The result is kept from this flush, before the writes that must be lost; a failure
        // becomes exit code 3, which the parent's check of the status catches.
        bool ok = store.flush();
        store.set_int("UserMoney", 0);
        store.set_int("GamePlayFirstTime", 1);
        store.delete_key("playername");
        ::_exit(ok ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    auto store = open();
    EXPECT_EQ(store->get_int("UserMoney"), 1500);
    EXPECT_EQ(store->get_string("playername"), "Ana");
    EXPECT_FALSE(store->has_key("GamePlayFirstTime"));
    EXPECT_TRUE(moved_aside().empty());
}

// Killed at an arbitrary point of a stream of flushes, each of which writes two keys that always
// agree: the file holds one whole flush, never half of one.
TEST_F(PreferencesTest, AKilledProcessLeavesTheLastCompleteFlush) {
    fs::create_directories(dir());
    // The pipe lets the parent wait until 50 flushes have succeeded, so the kill lands in a
    // running stream and the lower bound of 50 checked at the end holds.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        Preferences store(dir());
        // The loop has no end of its own: the child stops when it is killed, or with an exit code
        // if a flush or the write to the pipe fails.
        for (int i = 1;; ++i) {
            store.set_int("a", i);
            store.set_string("b", std::to_string(i));
            if (!store.flush()) ::_exit(3);
            if (i == 50 && ::write(ready[1], "r", 1) != 1) ::_exit(4);
        }
    }
    ::close(ready[1]);
    char byte = 0;
    // If the child ends before flush 50, its end of the pipe closes and read returns 0, so the
    // test fails here instead of waiting forever. That works only because the parent has closed
    // its own write end.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    // Confirms that the signal ended the child; an exit with code 3 or 4 would mean that a step in
    // the loop had failed.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = open();
    EXPECT_GE(store->get_int("a"), 50);
    // Both keys come from the same i, so 73 must go with "73". A flush saved by half could leave
    // 73 beside "72".
    EXPECT_EQ(std::to_string(store->get_int("a")), store->get_string("b"));
    EXPECT_TRUE(moved_aside().empty());
    EXPECT_FALSE(logged("cannot"));
}

// Files the store cannot trust: each is moved aside with its contents, an error names it, and
// the store starts from the defaults and keeps working.
TEST_F(PreferencesTest, AnUnreadableFileIsMovedAsideAndTheDefaultsUsed) {
    auto foreign_database = [](const fs::path& path, const char* sql) {
        fs::create_directories(path.parent_path());
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // The cut-off header passes its length, 18, because it contains nul bytes: built from the
    // pointer alone, the string would stop after 15 characters.
    const std::vector<Case> cases = {
        {"text", [&] { write_file("music=1\nsound=1\n"); }},
        {"cut-off header", [&] { write_file(std::string("SQLite format 3\0\x10\x00", 18)); }},
        {"another program's database",
         [&] { foreign_database(file(), "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);"); }},
        {"damaged pages",
         [&] {
             {
                 Preferences store(dir());
                 for (int i = 0; i < 2000; ++i) store.set_string("key " + std::to_string(i), std::string(40, 'v'));
                 store.flush();
             }  // the last connection closing folds the journal into the file
             // Opening for both input and output keeps the contents, where output alone would
             // empty the file. The 3000 bytes cover offsets 4196 to 7195, so with pages of 4096
             // bytes the damage stays inside the second page and the file header is untouched.
             std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096 + 100);
             f << std::string(3000, '\x5a');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir());
        // The capture is emptied for each case, so that the "moved it to" line of an earlier case
        // cannot satisfy the check of this one.
        log().clear_capture();
        c.make();
        // Read before the store is opened, since opening moves the file away from this path.
        std::string original = read_bytes(file());

        auto store = open();
        EXPECT_TRUE(store->all().empty());
        EXPECT_TRUE(logged("moved it to", engine::LogLevel::error));
        auto moved = moved_aside();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(read_bytes(moved[0]) == original) << "the moved file differs from the broken one";

        store->set_int("music", 0);
        EXPECT_TRUE(store->flush());
        // The store is released so that the next one reads "music" from the new file. The count
        // after it is still 1: the replacement opens normally and is not moved aside as well.
        store.reset();
        EXPECT_EQ(open()->get_int("music", 1), 0);
        EXPECT_EQ(moved_aside().size(), 1u);
    }
}

TEST_F(PreferencesTest, AStoreThatCannotBeCreatedWorksInMemoryAndReportsFailedFlushes) {
    // Creates dir() with an empty regular file in it. That file's path is then given to the store
    // as its folder, and no folder can be made where a file stands.
    write_file("");
    fs::path blocked = file();  // a file where the data folder should be
    Preferences store(blocked);
    EXPECT_TRUE(logged("cannot be used", engine::LogLevel::error));
    store.set_int("sound", 0);
    EXPECT_EQ(store.get_int("sound", 1), 0);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(logged("Preferences not saved", engine::LogLevel::error));
    // A failed flush drops nothing: the change stays pending and still reads back.
    EXPECT_EQ(store.pending_changes(), 1u);
    // Said once, not at every save.
    log().clear_capture();
    store.set_int("music", 0);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(logged("Preferences not saved"));
}

// ---------------------------------------------------------------- through the engine

TEST_F(PreferencesTest, InstallingTheStoreTwiceIsAProgrammingErrorThatKeepsTheOpenOne) {
    engine::EngineConfig config = bare_engine_config();
    // EXPECT_DEATH runs the block in a child process, so the engine and store made there never
    // exist in this one and the lines after it start fresh.
    EXPECT_DEATH(
        {
            engine::Engine bare(config);
            engine::install_preferences(bare);
            engine::install_preferences(bare);
        },
        "Programming error: the .*Preferences service is installed twice");
#ifdef NDEBUG
    // Where it is not fatal, the open store and its pending writes stay.
    config.fatal_programming_errors = false;
    engine::Engine bare(config);
    engine::install_preferences(bare);
    engine::Preferences& first = *bare.service<engine::Preferences>();
    first.set_int("UserMoney", 900);
    engine::install_preferences(bare);
    // The same address shows that the second call did not replace the service; the unflushed 900
    // would be lost with the old store.
    EXPECT_EQ(bare.service<engine::Preferences>(), &first);
    EXPECT_EQ(first.get_int("UserMoney"), 900);
    EXPECT_TRUE(bare.log().contains("installed twice", engine::LogLevel::error));
#endif
}

TEST_F(PreferencesTest, TheEngineStoreFlushesOnQuit) {
    engine::prefs().set_int("UserMoney", 1500);
    engine().quit();
    EXPECT_EQ(engine::prefs().pending_changes(), 0u);
    // The new engine has to load the value from the file, which shows that the quit wrote it and
    // did not merely clear the pending count.
    restart();
    EXPECT_EQ(engine::prefs().get_int("UserMoney"), 1500);
}

TEST_F(PreferencesTest, TheEngineStoreFlushesWhenTheAppGoesToTheBackground) {
    engine::prefs().set_int("CurrentPlayer", 2);
    // Reporting that the app has the focus must not flush, so the change is still pending; the
    // report of false below is what saves it.
    engine().app_focus().report(true);
    EXPECT_EQ(engine::prefs().pending_changes(), 1u);
    engine().app_focus().report(false);
    EXPECT_EQ(engine::prefs().pending_changes(), 0u);
    engine::prefs().set_int("MobileControl", 1);
    restart();  // an app run that ends without a quit, as when a phone kills it
    EXPECT_EQ(engine::prefs().get_int("CurrentPlayer"), 2);
    EXPECT_FALSE(engine::prefs().has_key("MobileControl"));
}

// The store used before install_modules() is a programming error: fatal where asked (and in
// debug builds), else logged and repaired by opening the store then.
TEST_F(PreferencesTest, AStoreUsedBeforeItIsInstalledIsAProgrammingError) {
    engine::EngineConfig config = bare_engine_config();
    EXPECT_DEATH(
        {
            engine::Engine bare(config);
            engine::prefs();
        },
        "Programming error: the .*Preferences service is used before it is installed");
#ifdef NDEBUG
    config.fatal_programming_errors = false;
    engine::Engine bare(config);
    // prefs() takes no engine, and the fixture's engine is alive as well; the error expected in
    // bare's log shows that the call reached bare.
    engine::prefs().set_int("sound", 0);
    EXPECT_TRUE(bare.log().contains("used before it is installed", engine::LogLevel::error));
    // quit() flushes the pending write. bare is still alive on the next line, so without this the
    // separate store there would find no "sound" and return the fallback 1.
    bare.quit();
    EXPECT_EQ(Preferences(dir()).get_int("sound", 1), 0);
#endif
}

}  // namespace
