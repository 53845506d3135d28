#pragma once
// The engine log: thread-safe, three levels, written to stderr, to a file in the data folder and
// to a capture that tests and the console read.
//
// Warnings and errors that repeat are counted rather than written each time: of identical lines
// (same level and text), the first kFirstRepeats in the second after the first one are written;
// after that at most one a second (on the engine's real time, told through pass_time), which
// carries the count of those held back with it: "... (repeated N times)". The log's end writes
// the counts still held. So a fault that recurs every frame writes about one line a second, not
// sixty. The capture keeps the newest kMaxCapturedLines lines; clearing it forgets the repeats too.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class LogLevel { info, warning, error };

struct LogLine {
    LogLevel    level;
    std::string text;
};

const char* level_name(LogLevel level);

class Log {
public:
    static constexpr std::size_t kMaxCapturedLines = 20000;
    static constexpr double      kRepeatWindow     = 1.0;  // seconds between two lines of one repeat
    static constexpr std::size_t kFirstRepeats     = 3;    // identical lines written at once
    static constexpr std::size_t kMaxTrackedRepeats = 512;

    Log() = default;
    ~Log();
    Log(const Log&)            = delete;
    Log& operator=(const Log&) = delete;

    void write(LogLevel level, std::string_view text);
    // The engine's real time, in seconds: the clock of the repeat window.
    void pass_time(double seconds) { now_.store(seconds, std::memory_order_relaxed); }

    // Lines written since the previous take_new_lines() (the console's `print log`).
    std::vector<LogLine> take_new_lines();
    // Every line written since the capture was last cleared (tests).
    std::vector<LogLine> captured() const;
    void clear_capture();
    bool contains(std::string_view text, LogLevel level) const;
    bool contains(std::string_view text) const;

    void set_echo(bool echo_to_stderr);
    void open_file(const std::filesystem::path& path);

private:
    struct Repeat {
        double      written_at = 0;  // when the window of the line last written out began
        std::size_t in_window  = 1;  // lines written in the first window
        bool        first      = true;  // still in the first window
        std::size_t held       = 0;  // identical lines not written since
    };
    // Whether the line is written now (with its repeat count in `repeated`), or only counted.
    bool admit(LogLevel level, std::string_view text, std::size_t& repeated);
    void emit(LogLevel level, std::string_view text);
    void forget_old_repeats(double now);

    mutable std::mutex   mutex_;
    std::atomic<double>  now_{0};
    std::unordered_map<std::string, Repeat> repeats_;  // by level and text
    std::vector<LogLine> lines_;
    std::size_t          first_new_ = 0;
    bool                 echo_      = true;
    std::ofstream        file_;
};

// Write to the current app run's log (or stderr when no engine exists).
void log_info(std::string_view text);
void log_warning(std::string_view text);
void log_error(std::string_view text);

}  // namespace engine
