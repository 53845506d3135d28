// I/O faults under the preferences store and the game: a write, sync, open or truncate that fails
// at each of its calls in turn (a SQLite file layer that passes everything else through), a full
// disk, no file handles, a file-size limit, a read-only folder, a path too long for the journal,
// two copies at once. For each: no crash, no file moved aside, the player's file unchanged when
// no save went through, every save that reported success readable afterwards, one error line.
//
// STREETLINE_RELIABILITY_LONG=1 (scripts/reliability --long) makes every sweep longer: more saves
// per session, so more call sites, and many more two-copy races.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/preferences.h"
#include "tests/reliability/game_process.h"
#include "tests/reliability/reliability_env.h"
#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using namespace reliability;

// ---------------------------------------------------------------- a file layer that fails on cue

enum class Call { open, write, sync, truncate };

const char* call_name(Call call) {
    switch (call) {
    case Call::open: return "open";
    case Call::write: return "write";
    case Call::sync: return "sync";
    case Call::truncate: return "truncate";
    }
    return "?";
}

// Wraps the system's SQLite file layer. While armed, the n-th call of one kind fails with the given
// code: once (a passing error: the calls after it succeed again), or with every call of that kind
// from then on (a lasting one: the disk stays full).
class FaultyFiles {
public:
    static FaultyFiles& instance() {
        static FaultyFiles files;
        return files;
    }
    void arm(Call call, int nth, int code, bool lasting) {
        call_ = call, nth_ = nth, code_ = code, lasting_ = lasting, seen_ = 0, failed_ = false;
    }
    void disarm() { nth_ = 0; }
    bool failed() const { return failed_; }

private:
    struct File {
        sqlite3_file  base;
        sqlite3_file* real;
    };

    FaultyFiles() {
        real_vfs_          = sqlite3_vfs_find(nullptr);
        vfs_               = *real_vfs_;
        vfs_.zName         = "faulty";
        vfs_.szOsFile      = int(sizeof(File)) + real_vfs_->szOsFile;
        vfs_.pAppData      = this;
        vfs_.xOpen         = &FaultyFiles::open;
        vfs_.xDelete       = [](sqlite3_vfs*, const char* name, int sync) { return real()->xDelete(real(), name, sync); };
        vfs_.xAccess       = [](sqlite3_vfs*, const char* name, int flags, int* out) { return real()->xAccess(real(), name, flags, out); };
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) { return real()->xFullPathname(real(), name, n, out); };
        sqlite3_vfs_register(&vfs_, 1);
    }
    static sqlite3_vfs* real() { return instance().real_vfs_; }
    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    // True when this call is the one to fail.
    bool fails_now(Call call) {
        if (nth_ == 0 || call != call_) return false;
        ++seen_;
        if (seen_ < nth_ || (seen_ > nth_ && !lasting_)) return false;
        failed_ = true;
        return true;
    }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
        auto* own    = reinterpret_cast<File*>(file);
        own->real    = reinterpret_cast<sqlite3_file*>(own + 1);
        file->pMethods = nullptr;
        if (instance().fails_now(Call::open)) return SQLITE_CANTOPEN;
        int rc = real()->xOpen(real(), name, own->real, flags, out_flags);
        if (own->real->pMethods) {
            instance().methods_ = *own->real->pMethods;
            instance().wrap_methods();
            file->pMethods = &instance().wrapped_;
        }
        return rc;
    }

    void wrap_methods() {
        wrapped_         = methods_;
        wrapped_.xClose  = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
        wrapped_.xRead   = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), b, n, at); };
        wrapped_.xWrite  = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
            if (instance().fails_now(Call::write)) return instance().code_;
            return real(f)->pMethods->xWrite(real(f), b, n, at);
        };
        wrapped_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            if (instance().fails_now(Call::truncate)) return instance().code_;
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        wrapped_.xSync = [](sqlite3_file* f, int flags) {
            if (instance().fails_now(Call::sync)) return instance().code_;
            return real(f)->pMethods->xSync(real(f), flags);
        };
        wrapped_.xFileSize          = [](sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); };
        wrapped_.xLock              = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        wrapped_.xUnlock            = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        wrapped_.xCheckReservedLock = [](sqlite3_file* f, int* o) { return real(f)->pMethods->xCheckReservedLock(real(f), o); };
        wrapped_.xFileControl       = [](sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); };
        wrapped_.xSectorSize        = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        wrapped_.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
        wrapped_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
        };
        wrapped_.xShmLock    = [](sqlite3_file* f, int at, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), at, n, flags); };
        wrapped_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        wrapped_.xShmUnmap   = [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); };
        wrapped_.xFetch      = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) { return real(f)->pMethods->xFetch(real(f), at, n, p); };
        wrapped_.xUnfetch    = [](sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); };
    }

    sqlite3_vfs*       real_vfs_ = nullptr;
    sqlite3_vfs        vfs_{};
    sqlite3_io_methods methods_{};
    sqlite3_io_methods wrapped_{};
    Call               call_   = Call::write;
    int                nth_    = 0;
    int                code_   = SQLITE_IOERR;
    bool               lasting_ = false;
    int                seen_   = 0;
    bool               failed_ = false;
};

// ---------------------------------------------------------------- the fixture

using Values = std::map<std::string, std::string>;

class IoFaultTest : public testing_support::EngineTest {
protected:
    fs::path dir() const { return data_dir() / "own"; }
    fs::path file() const { return dir() / "prefs.sqlite"; }

    // What a player leaves: coins and a car, saved and closed.
    void make_progress() {
        fs::remove_all(dir());
        Preferences store(dir());
        store.set_int("UserMoney", 1200);
        store.set_int("car_1", 1);
        ASSERT_TRUE(store.flush());
    }
    static Values progress() { return {{"UserMoney", "1200"}, {"car_1", "1"}}; }

    // The file's rows read with a plain connection, after an integrity check.
    Values stored_values() {
        Values   values;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        EXPECT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &rows, nullptr);
        while (rows && sqlite3_step(rows) == SQLITE_ROW)
            values[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
        sqlite3_finalize(rows);
        sqlite3_close(db);
        return values;
    }

    bool nothing_moved_aside() const {
        for (auto& entry : fs::directory_iterator(dir()))
            if (entry.path().filename().string().find(".broken-") != std::string::npos) return false;
        return true;
    }
    int sweep(bool lasting, int saves);
    std::size_t error_lines() const {
        std::size_t n = 0;
        for (auto& line : const_cast<IoFaultTest*>(this)->log().captured()) n += line.level == engine::LogLevel::error;
        return n;
    }
};

// One play session of `saves` saves; the values each save should have written, and which saves
// reported success.
struct Session {
    std::vector<Values> after_save;
    std::vector<bool>   saved;
};

Session play(const fs::path& dir, int saves) {
    Session     session;
    Values      expected = {{"UserMoney", "1200"}, {"car_1", "1"}};
    Preferences store(dir);
    for (int i = 0; i < saves; ++i) {
        int coins = 1100 - 50 * i;
        store.set_int("UserMoney", coins);
        store.set_int("car_" + std::to_string(i + 2), 1);
        store.set_string("playername", "Tony " + std::to_string(i));
        expected["UserMoney"]                  = std::to_string(coins);
        expected["car_" + std::to_string(i + 2)] = "1";
        expected["playername"]                 = "Tony " + std::to_string(i);
        session.saved.push_back(store.flush());
        session.after_save.push_back(expected);
    }
    return session;
}

// ---------------------------------------------------------------- each call site in turn

// One sweep: for each kind of call, its first, second, ... call in a session fails, until the
// session has no such call left. Gives the number of sessions in which a call failed.
int IoFaultTest::sweep(bool lasting, int saves) {
    struct Kind {
        Call call;
        int  code;
    };
    const Kind kinds[] = {{Call::open, SQLITE_CANTOPEN}, {Call::write, SQLITE_IOERR_WRITE}, {Call::write, SQLITE_FULL},
                          {Call::sync, SQLITE_IOERR_FSYNC}, {Call::truncate, SQLITE_IOERR_TRUNCATE}};
    FaultyFiles& files  = FaultyFiles::instance();
    int          faults = 0;
    for (const Kind& kind : kinds) {
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(std::string(call_name(kind.call)) + " call " + std::to_string(nth) +
                         (lasting ? " and every later one" : "") + " fails with " + sqlite3_errstr(kind.code));
            make_progress();
            const std::string original = read_bytes(file());
            log().clear_capture();
            files.arm(kind.call, nth, kind.code, lasting);
            Session session = play(dir(), saves);
            files.disarm();
            if (!files.failed()) break;  // past the last such call of the session
            ++faults;

            EXPECT_TRUE(nothing_moved_aside()) << "an I/O error is no damage";
            const Values now        = stored_values();
            int          last_saved = -1;
            for (int i = 0; i < saves; ++i)
                if (session.saved[i]) last_saved = i;
            if (last_saved < 0) {
                EXPECT_EQ(now, progress());
                EXPECT_TRUE(read_bytes(file()) == original) << "no save went through, yet the file changed";
            } else {
                EXPECT_EQ(now, session.after_save[last_saved]);
            }
            const bool failed_save = std::count(session.saved.begin(), session.saved.end(), false) > 0;
            if (failed_save) {
                EXPECT_GE(error_lines(), 1u) << "a lost save is told";
            }
            EXPECT_LE(error_lines(), 2u) << "a failure is told once (plus once at opening)";
            if (HasFailure()) return faults;
        }
    }
    return faults;
}

TEST_F(IoFaultTest, EachFailingFileCallInTurnLosesNoSavedValueAndTouchesNoUnsavedFile) {
    const int saves = long_run() ? 40 : 3;
    for (bool lasting : {false, true}) {
        const int faults = sweep(lasting, saves);
        EXPECT_GT(faults, 20) << "the sweep reached the store's file calls";
        std::cout << "[ figures  ] " << faults << " sessions of " << saves << " saves, each with "
                  << (lasting ? "every file call of a kind failing from one on" : "one failing file call") << "\n";
    }
}

// ---------------------------------------------------------------- whole processes

class GameIoFaultTest : public IoFaultTest {
protected:
    GameRun game(const std::string& name, const std::string& script, const fs::path& data) {
        return prepare_run(data_dir(), name, script, data);
    }
    // Progress saved by the game itself in `data`.
    void game_progress(const fs::path& data) {
        GameRun run = game("progress", "pref UserMoney 1200\npref car_1 1\n", data);
        run_game(run);
        ASSERT_EQ(run.code, 0) << run.errors();
    }
};

// Past a file-size limit a write fails (EFBIG) instead of ending the game with SIGXFSZ: the log
// already over the limit at start, then a value too large to save.
TEST_F(GameIoFaultTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheGame) {
    game_progress(dir());
    std::ofstream(dir() / "streetline.log", std::ios::app) << std::string(20000, '.') << '\n';
    const std::string original = read_bytes(file());
    GameRun run = game("limit", "pref Big " + std::string(40000, 'x') + "\nprint pref UserMoney\n", dir());
    run_game(run, [] {
        rlimit limit{16 * 1024, 16 * 1024};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? 0 : 122;
    });
    EXPECT_EQ(run.code, 0) << "153 is SIGXFSZ; the log:\n" << run.errors();
    EXPECT_NE(run.output().find("1200"), std::string::npos) << run.output();
    EXPECT_NE(run.output().find("could not be saved"), std::string::npos) << run.output();
    EXPECT_EQ(count(run.errors(), "Preferences not saved"), 1u) << run.errors();
    EXPECT_TRUE(read_bytes(file()) == original);
    EXPECT_EQ(stored_values(), progress());
    EXPECT_TRUE(nothing_moved_aside());
}

// File handles running out at each point of start-up in turn (a lower limit on open files each
// time): the game never crashes; either the save goes through, or the file is left as it is.
TEST_F(GameIoFaultTest, RunningOutOfFileHandlesAtAnyPointLeavesTheStoreWholeOrSaved) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers open a pipe of their own to check a virtual call, so with no handle left they "
                    "report every call; running out of handles is tried in the plain build";
#endif
    int untouched = 0, saved = 0;
    for (rlim_t max_files = 4; max_files <= 16; ++max_files) {
        SCOPED_TRACE("at most " + std::to_string(max_files) + " open files");
        game_progress(dir());
        const std::string original = read_bytes(file());
        GameRun run = game("handles", "print pref UserMoney\npref UserMoney 1500\n", dir());
        run.max_files = max_files;
        run_game(run);
        const bool no_script = run.errors().find("Cannot read the script") != std::string::npos;
        EXPECT_EQ(run.code, no_script ? 1 : 0) << run.errors();
        EXPECT_TRUE(nothing_moved_aside());
        if (no_script) {
            EXPECT_TRUE(read_bytes(file()) == original);
        } else if (run.output().find("could not be saved") != std::string::npos) {
            ++untouched;
            EXPECT_TRUE(read_bytes(file()) == original);
            EXPECT_EQ(stored_values(), progress());
            EXPECT_EQ(count(run.errors(), "Preferences not saved"), 1u) << run.errors();
        } else {
            ++saved;
            EXPECT_EQ(stored_values()["UserMoney"], "1500");
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(untouched, 0) << "the lowest limits leave the store no handle";
    EXPECT_GT(saved, 0);
}

// A read-only folder (another owner, no write permission): the game reads the values, only saving
// fails, once told.
TEST_F(GameIoFaultTest, AReadOnlyFolderPlaysOnTheStoredValues) {
    // Run as another user, the game must be reachable by others (a checkout under a private folder
    // is not).
    for (fs::path p = fs::path(STREETLINE_BIN).parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (::geteuid() == 0 && (fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none)
            GTEST_SKIP() << p << " is closed to other users, so the game cannot run as one";
    game_progress(dir());
    const std::string original = read_bytes(file());
    constexpr uid_t   kNobody  = 65534;
    if (::geteuid() == 0) {
        for (auto& entry : fs::recursive_directory_iterator(data_dir()))
            ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(data_dir().c_str(), kNobody, kNobody), 0);
    }
    GameRun run = game("readonly", "print pref UserMoney car_1\npref UserMoney 100\npref UserMoney 90\n", dir());
    if (::geteuid() == 0) {
        for (const fs::path& p : {run.script, run.out, run.err}) {
            std::ofstream(p, std::ios::app).close();
            ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
        }
    }
    fs::permissions(dir(), fs::perms::owner_read | fs::perms::owner_exec);
    run_game(run, [] { return ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ? 122 : 0; });
    fs::permissions(dir(), fs::perms::owner_all);
    EXPECT_EQ(run.code, 0) << run.errors();
    EXPECT_NE(run.output().find("1200"), std::string::npos) << "the stored coins are played on: " << run.output();
    EXPECT_EQ(count(run.errors(), "Preferences not saved"), 1u) << run.errors();
    EXPECT_TRUE(read_bytes(file()) == original);
    EXPECT_TRUE(nothing_moved_aside());
}

// A data folder so deep that the journal's name is longer than SQLite takes: nothing is moved
// aside or written over.
TEST_F(GameIoFaultTest, APathTooLongForTheJournalLeavesTheStoreUntouched) {
    game_progress(dir());
    constexpr std::size_t kLength = 505;  // the file's name is then past SQLite's 512
    fs::path deep = data_dir();
    while (deep.string().size() + 1 < kLength)
        deep /= std::string(std::min<std::size_t>(100, kLength - deep.string().size() - 1), 'd');
    ASSERT_EQ(deep.string().size(), kLength);
    fs::create_directories(deep.parent_path());
    fs::rename(dir(), deep);
    const fs::path    moved    = deep / "prefs.sqlite";
    const std::string original = read_bytes(moved);
    GameRun run = game("deep", "print pref UserMoney\npref UserMoney 5\n", deep);
    run_game(run);
    EXPECT_EQ(run.code, 0) << run.errors();
    EXPECT_TRUE(read_bytes(moved) == original);
    for (auto& entry : fs::directory_iterator(deep))
        EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << entry.path();
    EXPECT_EQ(run.errors().find("integrity"), std::string::npos) << run.errors();
}

// Two copies of the game started together on one new folder, each saving its own keys: the one
// that owns the store keeps every save; the other is told and never moves the file.
TEST_F(GameIoFaultTest, TwoCopiesAtOnceLoseNoSaveOfTheOwner) {
    const int races = long_run() ? 200 : 3;
    int told_second = 0;
    std::string script[2];
    for (int copy = 0; copy < 2; ++copy)
        for (int i = 0; i < 30; ++i) script[copy] += "pref copy" + std::to_string(copy) + "_" + std::to_string(i) + " " + std::to_string(i) + "\n";
    for (int race = 0; race < races; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        fs::remove_all(dir());
        GameRun runs[2] = {game("copy0", script[0], dir()), game("copy1", script[1], dir())};
        pid_t   pids[2];
        for (int copy = 0; copy < 2; ++copy) {
            std::fflush(nullptr);
            pids[copy] = ::fork();
            if (pids[copy] == 0) ::_exit(exec_game(runs[copy]));
        }
        for (int copy = 0; copy < 2; ++copy) {
            int status = 0;
            ::waitpid(pids[copy], &status, 0);
            EXPECT_TRUE(WIFEXITED(status)) << runs[copy].errors();
            runs[copy].code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        const Values stored = stored_values();
        int owners = 0;
        for (int copy = 0; copy < 2; ++copy) {
            const bool second = runs[copy].errors().find("another copy") != std::string::npos;
            if (second) continue;
            ++owners;
            EXPECT_EQ(runs[copy].code, 0) << runs[copy].errors();
            for (int i = 0; i < 30; ++i)
                EXPECT_EQ(stored.count("copy" + std::to_string(copy) + "_" + std::to_string(i)), 1u) << "copy " << copy;
        }
        EXPECT_GE(owners, 1);
        told_second += owners == 1;
        EXPECT_TRUE(nothing_moved_aside());
        if (HasFailure()) return;
    }
    std::cout << "[ figures  ] " << races << " races of two copies, " << told_second << " with the second copy told\n";
}

// A full disk at start (a small tmpfs filled up): the file is left as it is and the game plays on
// the stored values; once there is room again, the next run saves. Needs root to mount.
TEST_F(GameIoFaultTest, AFullDiskLeavesTheStoreAsItIsAndTheNextRunSaves) {
    fs::create_directories(dir());
    if (::geteuid() != 0 || ::mount("tmpfs", dir().c_str(), "tmpfs", 0, "size=2m,mode=0700") != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root (and the right to mount); the full-disk case is skipped";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{dir()};
    game_progress(dir());
    const std::string original = read_bytes(file());
    {
        std::ofstream filler(dir() / "filler", std::ios::binary);
        const std::string block(64 * 1024, 'f');
        while (filler.write(block.data(), block.size())) {}
    }
    GameRun run = game("full", "print pref UserMoney\npref UserMoney 300\npref car_2 1\n", dir());
    run_game(run);
    EXPECT_EQ(run.code, 0) << run.errors();
    EXPECT_NE(run.output().find("1200"), std::string::npos) << run.output();
    EXPECT_TRUE(read_bytes(file()) == original);
    EXPECT_TRUE(nothing_moved_aside());

    fs::remove(dir() / "filler");
    GameRun again = game("room", "print pref UserMoney\npref UserMoney 300\n", dir());
    run_game(again);
    EXPECT_EQ(again.code, 0) << again.errors();
    EXPECT_EQ(stored_values()["UserMoney"], "300");
}

}  // namespace
