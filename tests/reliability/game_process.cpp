/*
 * Runs the built game in a forked child and brings back its exit code and output. A run is
 * prepared first, which fixes its paths and writes the script; the child then applies any extra
 * set-up, points its standard streams at files and replaces itself with the game. Output is read
 * from those files afterwards, while the exit code comes back through the wait status.
 */
#include "tests/reliability/game_process.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace reliability {

std::string GameRun::output() const { return read_bytes(out); }
std::string GameRun::errors() const { return read_bytes(err); }

GameRun prepare_run(const std::filesystem::path& work, const std::string& name, const std::string& script,
                    const std::filesystem::path& data) {
    GameRun run;
    run.script = work / (name + ".script");
    run.data   = data;
    run.out    = work / (name + ".out");
    run.err    = work / (name + ".err");
    std::ofstream(run.script, std::ios::binary) << script;
    return run;
}

int in_child(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t child = ::fork();
    // _exit skips the exit handlers and static destructors inherited from the test process.
    if (child == 0) ::_exit(body());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    // On Linux a child ended by SIGXFSZ, signal 25, gives 153.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int exec_game(const GameRun& run) {
    int out = ::open(run.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int err = ::open(run.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The copies on 1 and 2 do not carry the close-on-exec flag, so they stay open in the game.
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) return 120;
    ::close_range(3, ~0U, 0);  // only the standard streams go to the game
    // Set once the other handles are closed, so a limit of 4 leaves the game number 3 beside the
    // standard streams.
    rlimit files{run.max_files, run.max_files};
    if (run.max_files > 0 && ::setrlimit(RLIMIT_NOFILE, &files) != 0) return 122;
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> args = {STREETLINE_BIN, "--headless", "--script", run.script.string(), "--data-dir",
                                     run.data.string()};
    args.insert(args.end(), run.flags.begin(), run.flags.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(STREETLINE_BIN, argv.data());
    return 121;
}

void run_game(GameRun& run, const std::function<int()>& before) {
    run.code = in_child([&] {
        // A non-zero result becomes the run's code and the game is not started.
        if (before)
            if (int failed = before(); failed != 0) return failed;
        return exec_game(run);
    });
}

// A file that cannot be opened gives an empty string, not an error.
std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream     in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Moving on by one character counts overlapping matches: "aa" is found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace reliability
