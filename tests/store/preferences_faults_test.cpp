// The store under passing errors, damage, a second copy of the game and a busy file: what is kept,
// what is moved aside, and that a later flush saves everything pending.
#include "engine/store/preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/fixture.h"

namespace {

using engine::Preferences;
namespace fs = std::filesystem;

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A plain SQLite connection, as another program (or another copy of the game) would hold.
class RawConnection {
public:
    explicit RawConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~RawConnection() { sqlite3_close(db_); }
    int exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

// Runs `body` in a child process and gives its exit code (-1 when it did not exit normally).
int in_child(const std::function<int()>& body) {
    pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class PreferencesFaultTest : public testing_support::EngineTest {
protected:
    fs::path dir() const { return data_dir() / "own"; }
    fs::path file() const { return dir() / "prefs.sqlite"; }
    std::unique_ptr<Preferences> open() { return std::make_unique<Preferences>(dir()); }

    // A store as a player leaves it: coins and a car, flushed and closed.
    void make_progress() {
        auto store = open();
        store->set_int("UserMoney", 1200);
        store->set_int("car_1", 1);
        ASSERT_TRUE(store->flush());
    }
    std::vector<fs::path> moved_aside() const {
        std::vector<fs::path> found;
        for (auto& entry : fs::directory_iterator(dir())) {
            std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.sqlite.broken-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                found.push_back(entry.path());
        }
        return found;
    }
};

// ---------------------------------------------------------------- passing errors

// Each condition passes; while it holds, the file is neither moved nor changed, the game plays on
// the values read, one error says so, and the first flush after it passes writes all pending.
TEST_F(PreferencesFaultTest, APassingErrorLeavesTheFileAndALaterFlushSavesEverythingPending) {
    struct Case {
        const char*           name;
        std::function<void()> begin, end;
    };
    fs::path wal = file().string() + "-wal";
    const std::vector<Case> cases = {
        {"a folder where the journal goes", [&] { fs::create_directory(wal); }, [&] { fs::remove(wal); }},
        {"a journal that is a link", [&] { fs::create_symlink(dir() / "elsewhere", wal); }, [&] { fs::remove(wal); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir());
        make_progress();
        std::string original = read_bytes(file());
        c.begin();
        log().clear_capture();

        auto store = open();
        EXPECT_EQ(store->backing(), Preferences::Backing::memory_retry);
        EXPECT_TRUE(logged("cannot be used", engine::LogLevel::error));
        EXPECT_FALSE(logged("moved it to"));
        EXPECT_EQ(store->get_int("UserMoney"), 1200) << "the values read are played on";
        store->set_int("UserMoney", 700);
        store->set_int("car_2", 1);
        EXPECT_FALSE(store->flush());
        EXPECT_FALSE(store->flush());
        EXPECT_EQ(log().captured().size(), 2u) << "one line at opening, one for the failed saves";
        EXPECT_TRUE(read_bytes(file()) == original);
        EXPECT_TRUE(moved_aside().empty());
        EXPECT_FALSE(fs::exists(dir() / "elsewhere"));

        c.end();
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(store->backing(), Preferences::Backing::file);
        store.reset();
        auto again = open();
        EXPECT_EQ(again->get_int("UserMoney"), 700);
        EXPECT_EQ(again->get_int("car_1"), 1);
        EXPECT_EQ(again->get_int("car_2"), 1);
    }
}

// No file handles left at start: nothing can be read, so the defaults the game plays on are
// never written over the player's progress.
TEST_F(PreferencesFaultTest, WithNoFileHandlesLeftTheUnreadFileIsNeverOverwritten) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers open a pipe of their own to check a virtual call, so with no handle left they "
                    "report every call; running out of handles is tried in the plain build";
#endif
    make_progress();
    std::string original = read_bytes(file());
    int code = in_child([&] {
        int lowest_free = ::dup(0);  // every handle below it is taken
        ::close(lowest_free);
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        rlim_t usual = limit.rlim_cur;
        limit.rlim_cur = rlim_t(lowest_free) + 1;  // one handle left: the folder's lock takes it
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 10;
        Preferences store(dir());
        if (store.backing() != Preferences::Backing::memory_retry) return 11;
        if (store.get_int("UserMoney") != 0) return 12;
        limit.rlim_cur = usual;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        store.set_int("UserMoney", 1500);  // the first-run grant, from the defaults
        return store.flush() ? 13 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(read_bytes(file()) == original);
    EXPECT_TRUE(moved_aside().empty());
    EXPECT_EQ(open()->get_int("UserMoney"), 1200);
}

// The data folder may not be written (a read-only medium, or permissions): the stored values are
// played on and only saving fails.
TEST_F(PreferencesFaultTest, AReadOnlyFolderReadsTheValuesAndOnlyFailsToSave) {
    make_progress();
    std::string original = read_bytes(file());
    constexpr uid_t kNobody = 65534;  // root would write regardless of the folder's permissions
    if (::geteuid() == 0) {
        for (auto& entry : fs::recursive_directory_iterator(dir()))
            ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(dir().c_str(), kNobody, kNobody), 0);
    }
    fs::permissions(dir(), fs::perms::owner_read | fs::perms::owner_exec);
    int code = in_child([&] {
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return 10;
        Preferences store(dir());
        if (store.get_int("UserMoney") != 1200 || store.get_int("car_1") != 1) return 11;
        store.set_int("UserMoney", 100);
        return store.flush() ? 12 : 0;
    });
    fs::permissions(dir(), fs::perms::owner_all);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(read_bytes(file()) == original);
    EXPECT_TRUE(moved_aside().empty());
}

// A link in place of the store is neither followed nor replaced.
TEST_F(PreferencesFaultTest, AStoreFileThatIsALinkIsNotFollowed) {
    fs::create_directories(dir());
    fs::path target = dir() / "target.sqlite";
    fs::create_symlink(target, file());
    auto store = open();
    EXPECT_TRUE(logged("symbolic link", engine::LogLevel::error));
    store->set_int("UserMoney", 5);
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(target.string() + "-wal"));
}

TEST_F(PreferencesFaultTest, AFileFromANewerVersionIsLeftAsItIsAndTheStoreRunsInMemory) {
    fs::create_directories(dir());
    {
        RawConnection raw(file());
        raw.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY, since INT); PRAGMA user_version=2;"
                 "INSERT INTO prefs VALUES('UserMoney', 900, 1);");
    }
    std::string original = read_bytes(file());
    auto store = open();
    EXPECT_TRUE(logged("newer version", engine::LogLevel::error));
    EXPECT_EQ(store->backing(), Preferences::Backing::memory_only);
    store->set_int("UserMoney", 10);
    EXPECT_FALSE(store->flush());
    store.reset();
    EXPECT_TRUE(read_bytes(file()) == original);
    EXPECT_TRUE(moved_aside().empty());
}

// ---------------------------------------------------------------- a second copy of the game

TEST_F(PreferencesFaultTest, ASecondCopyOnTheSameFolderIsToldAndRunsInMemory) {
    auto first = open();
    first->set_int("UserMoney", 800);
    ASSERT_TRUE(first->flush());

    auto second = open();
    EXPECT_TRUE(logged("another copy of the game", engine::LogLevel::error));
    EXPECT_EQ(second->backing(), Preferences::Backing::memory_only);
    EXPECT_EQ(second->get_int("UserMoney"), 800) << "the second copy still sees the stored values";
    second->set_int("UserMoney", 1);
    EXPECT_FALSE(second->flush());

    first->set_int("car_3", 1);
    EXPECT_TRUE(first->flush());
    second.reset();
    first.reset();
    EXPECT_TRUE(moved_aside().empty());
    auto again = open();
    EXPECT_EQ(again->get_int("UserMoney"), 800);
    EXPECT_EQ(again->get_int("car_3"), 1);
}

// Two processes started together on a new folder: one owns the store, the other is told, and
// every flush of the owner is in the file afterwards.
TEST_F(PreferencesFaultTest, TwoCopiesStartedTogetherLoseNoFlushedValue) {
    fs::create_directories(dir());
    int go[2], ready[2], run[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(run), 0);
    auto copy = [&](const char* key) {
        pid_t pid = ::fork();
        if (pid != 0) return pid;
        char byte = 0;
        if (::read(go[0], &byte, 1) != 1) ::_exit(9);
        Preferences store(dir());
        // Both copies are up before either writes or quits.
        if (::write(ready[1], "r", 1) != 1 || ::read(run[0], &byte, 1) != 1) ::_exit(9);
        bool owner = store.backing() == Preferences::Backing::file;
        for (int i = 1; i <= 100; ++i) {
            store.set_int(key, i);
            if (store.flush() != owner) ::_exit(8);
        }
        ::_exit(owner ? 0 : 1);
    };
    pid_t a = copy("a"), b = copy("b");
    char two[2];
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    ASSERT_EQ(::read(ready[0], two, 1) + ::read(ready[0], two + 1, 1), 2);
    ASSERT_EQ(::write(run[1], "rr", 2), 2);
    int sa = 0, sb = 0;
    ASSERT_EQ(::waitpid(a, &sa, 0), a);
    ASSERT_EQ(::waitpid(b, &sb, 0), b);
    for (int fd : {go[0], go[1], ready[0], ready[1], run[0], run[1]}) ::close(fd);
    ASSERT_TRUE(WIFEXITED(sa) && WIFEXITED(sb));
    ASSERT_EQ(WEXITSTATUS(sa) + WEXITSTATUS(sb), 1) << "exactly one owner, and no flush went wrong";
    const char* owner_key = WEXITSTATUS(sa) == 0 ? "a" : "b";
    const char* other_key = WEXITSTATUS(sa) == 0 ? "b" : "a";
    auto store = open();
    EXPECT_EQ(store->get_int(owner_key), 100);
    EXPECT_FALSE(store->has_key(other_key));
    EXPECT_TRUE(moved_aside().empty());
}

// ---------------------------------------------------------------- a busy file, a failing flush

TEST_F(PreferencesFaultTest, ABusyFileFailsTheFlushAtOnceAndTheNextFlushWritesIt) {
    auto store = open();
    store->set_int("UserMoney", 50);
    RawConnection other(file());
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);

    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(store->flush());
    // The old behaviour waited 2 s per flush; a frame may not wait for another program at all.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_TRUE(logged("busy", engine::LogLevel::error));
    EXPECT_EQ(store->pending_changes(), 1u);

    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(logged("saved to", engine::LogLevel::info));
    store.reset();
    EXPECT_EQ(open()->get_int("UserMoney"), 50);
}

// A change the file refuses part-way through a flush: the flush is rolled back whole (no open
// transaction or write lock is left), and once the cause is gone the next flush writes it all.
TEST_F(PreferencesFaultTest, AFlushThatFailsInTheMiddleIsRolledBackAndALaterOneWritesEverything) {
    auto store = open();
    RawConnection other(file());
    ASSERT_EQ(other.exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'm' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              SQLITE_OK);
    for (const char* key : {"a", "m", "z"}) store->set_int(key, 1);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->pending_changes(), 3u);

    // The store holds no transaction: another writer gets the lock at once and sees no row.
    ASSERT_EQ(other.exec("PRAGMA busy_timeout=0; BEGIN IMMEDIATE"), SQLITE_OK);
    ASSERT_EQ(other.exec("DROP TRIGGER refuse; COMMIT"), SQLITE_OK);
    {
        sqlite3* db = nullptr;
        sqlite3_open(file().c_str(), &db);
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(count, 0), 0) << "half a flush reached the file";
        sqlite3_finalize(count);
        sqlite3_close(db);
    }

    EXPECT_TRUE(store->flush());
    store.reset();
    auto again = open();
    for (const char* key : {"a", "m", "z"}) EXPECT_EQ(again->get_int(key), 1) << key;
}

// ---------------------------------------------------------------- moving aside

std::string second_stamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Names of this second and the next ones are taken already; a damaged file never replaces one.
TEST_F(PreferencesFaultTest, FilesMovedAsideInTheSameSecondNeverReplaceEachOther) {
    fs::create_directories(dir());
    std::time_t now = std::time(nullptr);
    std::vector<fs::path> taken;
    for (int s = 0; s < 3; ++s) {
        taken.push_back(file().string() + ".broken-" + second_stamp(now + s));
        std::ofstream(taken.back()) << "earlier " << s;
    }
    std::vector<std::string> damaged = {"first damaged file", "second damaged file"};
    for (const std::string& bytes : damaged) {
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;
        open();
    }
    for (int s = 0; s < 3; ++s) EXPECT_EQ(read_bytes(taken[s]), "earlier " + std::to_string(s));
    std::vector<std::string> kept;
    for (const fs::path& moved : moved_aside()) kept.push_back(read_bytes(moved));
    for (const std::string& bytes : damaged)
        EXPECT_NE(std::find(kept.begin(), kept.end(), bytes), kept.end()) << bytes << " was lost";
}

// A store whose last writer was killed leaves its commits in the WAL. Damaged, it is moved aside
// with that WAL beside it, byte for byte, not folded into the damaged file or deleted.
TEST_F(PreferencesFaultTest, AMovedAsideFileKeepsItsJournalFilesBesideIt) {
    {
        auto store = open();
        for (int i = 0; i < 2000; ++i) store->set_string("key " + std::to_string(i), std::string(40, 'v'));
        ASSERT_TRUE(store->flush());
    }
    ASSERT_EQ(in_child([&]() -> int {
                  Preferences store(dir());
                  store.set_int("UserMoney", 3);
                  ::_exit(store.flush() ? 0 : 1);  // ends with no close: the commit stays in the WAL
              }),
              0);
    fs::path wal = file().string() + "-wal";
    ASSERT_GT(fs::file_size(wal), 0u);
    {
        std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 + 100);
        f << std::string(3000, '\x5a');
    }
    std::string original = read_bytes(file()), original_wal = read_bytes(wal);

    auto store = open();
    ASSERT_TRUE(logged("moved it to", engine::LogLevel::error));
    auto moved = moved_aside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(read_bytes(moved[0]) == original);
    EXPECT_TRUE(read_bytes(moved[0].string() + "-wal") == original_wal) << "the WAL was changed or lost";
    EXPECT_TRUE(fs::exists(moved[0].string() + "-shm"));
}

// Another program reading the file at the moment: moving the file would leave that program
// writing into the moved file, so it stays where it is and the store runs in memory.
TEST_F(PreferencesFaultTest, ADamagedFileAnotherProgramHasOpenIsNotMoved) {
    {
        auto store = open();
        for (int i = 0; i < 2000; ++i) store->set_string("key " + std::to_string(i), std::string(40, 'v'));
        ASSERT_TRUE(store->flush());
    }
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        RawConnection raw(file());
        raw.exec("SELECT count(*) FROM sqlite_schema");
        char byte = 'r';
        if (::write(ready[1], &byte, 1) != 1 || ::read(done[0], &byte, 1) != 1) ::_exit(1);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    {
        std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 + 100);
        f << std::string(3000, '\x5a');
    }
    std::string original = read_bytes(file());
    auto store = open();
    EXPECT_TRUE(logged("left in place", engine::LogLevel::error));
    EXPECT_TRUE(moved_aside().empty());
    EXPECT_TRUE(read_bytes(file()) == original);
    store.reset();
    ASSERT_EQ(::write(done[1], "d", 1), 1);
    int status = 0;
    ::waitpid(reader, &status, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

}  // namespace
