#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/file_access.h"

namespace engine {

const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::info: return "info";
        case LogLevel::warning: return "warning";
        case LogLevel::error: return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
    if (echo_) std::fprintf(stderr, "[%s] %.*s\n", level_name(level), int(text.size()), text.data());
    if (file_.is_open()) file_ << '[' << level_name(level) << "] " << text << '\n' << std::flush;
}

std::vector<LogLine> Log::take_new_lines() {
    std::lock_guard lock(mutex_);
    std::vector<LogLine> fresh(lines_.begin() + std::ptrdiff_t(first_new_), lines_.end());
    first_new_ = lines_.size();
    return fresh;
}

std::vector<LogLine> Log::captured() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void Log::clear_capture() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    first_new_ = 0;
}

bool Log::contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

bool Log::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

void Log::set_echo(bool echo_to_stderr) {
    std::lock_guard lock(mutex_);
    echo_ = echo_to_stderr;
}

void Log::open_file(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    std::string error;  // never through a link planted in the data folder
    if (!open_for_writing(file_, path, std::ios::app, error))
        std::fprintf(stderr, "[error] The log file is not written: %s\n", error.c_str());
}

static void write_current(LogLevel level, std::string_view text) {
    if (Engine* e = Engine::current_or_null()) {
        e->log().write(level, text);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", level_name(level), int(text.size()), text.data());
}

void log_info(std::string_view text) { write_current(LogLevel::info, text); }
void log_warning(std::string_view text) { write_current(LogLevel::warning, text); }
void log_error(std::string_view text) { write_current(LogLevel::error, text); }

}  // namespace engine
