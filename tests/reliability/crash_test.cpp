// Crash harness: a writer plays on the store (purchases, garage choices, profile edits, the app
// going to the background) and is killed with SIGKILL at random moments; after each kill the
// file is opened again and must pass the integrity check, hold every value of the last
// acknowledged flush (or of the one in flight, whole), keep the coins invariant, and not have
// been moved aside. The next writer continues from what is stored.
//
// STREETLINE_CRASH_KILLS sets the number of kills (50 here, 10,000 in the long run).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "tests/reliability/reliability_env.h"
#include "tests/reliability/tools/store_play.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using reliability::StoredValues;
using Clock = std::chrono::steady_clock;

struct Writer {
    pid_t pid = -1;
    int   out = -1;  // the writer's standard output
};

Writer spawn_writer(const fs::path& data, const fs::path& log, unsigned seed) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string              seed_text = std::to_string(seed);
    std::vector<std::string> args{STORE_WRITER, data.string(), seed_text};
    std::vector<char*>       argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Writer w;
    if (posix_spawn(&w.pid, STORE_WRITER, &actions, nullptr, argv.data(), environ) != 0) w.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    w.out = pipe_fds[0];
    return w;
}

// Reads the writer's lines as they come; `on_line` returns false to stop reading.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    // Reads until `deadline`, end of file, or on_line says stop. False at end of file.
    template <class OnLine>
    bool read_until(Clock::time_point deadline, OnLine&& on_line) {
        for (;;) {
            for (std::size_t nl; (nl = buffer_.find('\n')) != std::string::npos;) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                if (!on_line(line)) return true;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left < 0) return true;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(left)) <= 0) continue;
            char    chunk[65536];
            ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer_.append(chunk, std::size_t(n));
        }
    }

private:
    int         fd_;
    std::string buffer_;
};

struct StoreCheck {
    bool         opened = false;
    std::string  integrity;
    StoredValues values;
};

StoreCheck check_store(const fs::path& file) {
    StoreCheck check;
    if (!fs::exists(file)) {
        check.opened    = true;
        check.integrity = "ok";
        return check;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        check.integrity = sqlite3_errmsg(db);
        sqlite3_close(db);
        return check;
    }
    check.opened = true;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        check.integrity = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) check.values[key] = sqlite3_column_int64(s, 1);
            else check.values[key] = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return check;
}

int step_of(const StoredValues& values) {
    auto it = values.find(reliability::kStepKey);
    return it == values.end() ? 0 : it->second.get<int>();
}

bool moved_aside(const fs::path& data) {
    for (auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().find(".broken") != std::string::npos) return true;
    return false;
}

struct Figures {
    long long kills = 0, acknowledged = 0, after_background = 0, in_flight_kept = 0;
};

TEST(CrashHarness, KillsAtRandomMomentsOfFlushingPlayLoseNoFlushedValue) {
    const long long kills = reliability::harness_size("STREETLINE_CRASH_KILLS", 50);
    const fs::path  root  = fs::temp_directory_path() / ("streetline-crash-" + std::to_string(::getpid()));
    const fs::path  data  = root / "data";
    fs::remove_all(root);
    fs::create_directories(data);
    std::mt19937 rng(20261224);
    Figures      figures;
    StoredValues verified;  // what the file held after the previous kill
    const auto   started = Clock::now();

    for (long long kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        Writer w = spawn_writer(data, root / "writer.log", unsigned(kill + 1));
        ASSERT_GT(w.pid, 0) << "cannot start " << STORE_WRITER;
        LineReader reader(w.out);
        std::map<int, StoredValues> announced{{step_of(verified), verified}};
        int  acked = step_of(verified);
        bool ready = false, last_was_background = false;
        const bool kill_after_background = std::uniform_int_distribution<int>(0, 4)(rng) == 0;
        bool       stop_now = false, killed = false;
        auto on_line = [&](const std::string& line) {
            if (line.rfind("ready ", 0) == 0) {
                ready = true;
                return false;
            }
            if (line.rfind("state ", 0) == 0) {
                StoredValues v = nlohmann::json::parse(line.substr(6)).get<StoredValues>();
                last_was_background = false;
                announced[step_of(v)] = std::move(v);
            } else if (line.rfind("flushed ", 0) == 0) {
                acked = std::stoi(line.substr(8));
                ++figures.acknowledged;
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
        reader.read_until(Clock::now() + (kill_after_background ? std::chrono::seconds(5) : delay), on_line);
        ::kill(w.pid, SIGKILL);
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        killed = true;
        reader.read_until(Clock::now() + std::chrono::seconds(5), on_line);  // lines written before the kill
        ::close(w.out);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself (status " << status << "); see "
                                         << (root / "writer.log");
        ++figures.kills;
        if (stop_now) ++figures.after_background;

        StoreCheck check = check_store(data / "prefs.sqlite");
        ASSERT_TRUE(check.opened) << check.integrity;
        ASSERT_EQ(check.integrity, "ok");
        ASSERT_FALSE(moved_aside(data)) << "the store was moved aside";
        const int stored = step_of(check.values);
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
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
