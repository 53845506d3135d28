/*
 * Starts a child program with its standard output on a pipe, ends it with SIGKILL and reads back
 * what its SQLite store holds. spawn_victim gives the pid and the pipe's read end; a LineReader on
 * that descriptor gathers chunks through wait_for_more until the deadline or end of file.
 * kill_victim reaps the child, so check_store and moved_aside can then look at files it no longer
 * writes.
 */
#include "tests/reliability/victim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

extern char** environ;

namespace reliability {

Victim spawn_victim(const char* program, const std::vector<std::string>& args, const std::filesystem::path& log) {
    int pipe_fds[2];
    // Close-on-exec keeps both pipe ends out of the new program; the copy that dup2 puts on its
    // standard output lacks the flag and stays open.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into `all`, which must neither grow nor go away before posix_spawn
    // returns.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    Victim v;
    if (posix_spawn(&v.pid, program, &actions, nullptr, argv.data(), environ) != 0) v.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    // The parent's write end is closed by now; left open, it would keep the reader from seeing end
    // of file after the child dies.
    v.out = pipe_fds[0];
    return v;
}

bool LineReader::wait_for_more(Clock::time_point deadline) {
    if (at_end_) return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    // A timeout or an interrupted poll returns true: the caller goes round again and the next call
    // measures the time left anew.
    if (::poll(&p, 1, int(left)) <= 0) return true;
    char    chunk[65536];
    ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n <= 0) {
        at_end_ = true;
        return false;
    }
    buffer_.append(chunk, std::size_t(n));
    return true;
}

bool kill_victim(Victim& victim) {
    ::kill(victim.pid, SIGKILL);
    int status = 0;
    ::waitpid(victim.pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

StoreCheck check_store(const std::filesystem::path& file) {
    StoreCheck check;
    if (!std::filesystem::exists(file)) {
        check.opened    = true;
        check.integrity = "ok";
        return check;
    }
    sqlite3* db = nullptr;
    // Without the create flag a missing file is not made, while write access lets SQLite recover
    // from a journal the killed writer left.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        check.integrity = sqlite3_errmsg(db);
        sqlite3_close(db);
        return check;
    }
    check.opened = true;
    sqlite3_stmt* s = nullptr;
    // The first row is "ok" or a problem found; if the check cannot run, `integrity` stays empty,
    // which is not "ok".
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

bool moved_aside(const std::filesystem::path& data) {
    for (auto& entry : std::filesystem::directory_iterator(data))
        if (entry.path().filename().string().find(".broken") != std::string::npos) return true;
    return false;
}

}  // namespace reliability
