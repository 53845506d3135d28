#pragma once
// The built game as a separate process, for harnesses that need a whole run: a script, a data
// folder, its standard output and error in files, limits set before it starts.
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace reliability {

struct GameRun {
    std::filesystem::path    script, data, out, err;
    std::vector<std::string> flags;        // further command-line flags
    rlim_t                   max_files = 0;  // a limit on open files (0: none)
    int                      code      = -1;  // the exit code, or 128 + the signal that ended it

    std::string output() const;
    std::string errors() const;
};

// A run of `script` (written to work/NAME.script) on the data folder; its output goes to
// work/NAME.out and work/NAME.err.
GameRun prepare_run(const std::filesystem::path& work, const std::string& name, const std::string& script,
                    const std::filesystem::path& data);

// Runs `body` in a child process: its exit code, or 128 + the signal that ended it.
int in_child(const std::function<int()>& body);

// In a child process: replaces it by the game on the run's script and folder (returns only on
// failure, with a code above 119).
int exec_game(const GameRun& run);

// Runs the game to its end and keeps the exit code in run.code; `before` runs in the child first
// (limits, another user).
void run_game(GameRun& run, const std::function<int()>& before = {});

std::string read_bytes(const std::filesystem::path& path);
std::size_t count(const std::string& text, const std::string& part);

}  // namespace reliability
