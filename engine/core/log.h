#pragma once
// The engine log: thread-safe, three levels, written to stderr, to a file in the data folder and
// to a capture that tests and the console read.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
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
    void write(LogLevel level, std::string_view text);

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
    mutable std::mutex   mutex_;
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
