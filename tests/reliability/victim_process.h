#pragma once
// A victim process for the kill harnesses: started with its standard output on a pipe (its
// progress lines) and its standard error in a log file, read line by line as it plays, killed
// from outside; then the store it left is checked the way the game opens it.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/reliability/tools/store_play.h"

namespace reliability {

using Clock = std::chrono::steady_clock;

struct Victim {
    pid_t pid = -1;
    int   out = -1;  // the victim's standard output
};

// Starts `program` with `args`; pid -1 when it cannot be started.
Victim spawn_victim(const char* program, const std::vector<std::string>& args, const std::filesystem::path& log);

// Reads the victim's lines as they come.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    // Reads until `deadline`, end of file, or `on_line` returns false (stop). False at end of file.
    template <class OnLine>
    bool read_until(Clock::time_point deadline, OnLine&& on_line) {
        for (;;) {
            for (std::size_t nl; (nl = buffer_.find('\n')) != std::string::npos;) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                if (!on_line(line)) return true;
            }
            if (!wait_for_more(deadline)) return !at_end_;
        }
    }

private:
    bool wait_for_more(Clock::time_point deadline);  // false at the deadline or the end

    int         fd_;
    std::string buffer_;
    bool        at_end_ = false;
};

// Kills the victim with SIGKILL and reaps it: true when the kill ended it (it had not ended by
// itself).
bool kill_victim(Victim& victim);

struct StoreCheck {
    bool         opened = false;
    std::string  integrity;  // "ok", or what SQLite said
    StoredValues values;
};

// Opens the store file as a reader would (a missing file is a fresh install: ok and empty).
StoreCheck check_store(const std::filesystem::path& file);

// Whether the store moved a file aside in the data folder.
bool moved_aside(const std::filesystem::path& data);

}  // namespace reliability
