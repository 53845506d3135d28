/*
 * Takes lines from several threads and sends them to the capture, stderr and the file. write()
 * asks admit() whether a warning or error goes out now or is only counted, and emit() does the
 * output. These helpers rely on their caller holding mutex_, which is not recursive, so nothing
 * under the lock may call write(). The free log_* functions use the current engine's log, or
 * stderr without one.
 */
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

Log::~Log() {
    std::lock_guard lock(mutex_);
    for (const auto& [key, repeat] : repeats_) {
        if (repeat.held == 0) continue;
        // The first character of the key is the level's digit, put there by admit(); the rest is
        // the text.
        const auto level = LogLevel(key.front() - '0');
        emit(level, key.substr(1) + " (repeated " + std::to_string(repeat.held) + " times)");
    }
}

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    std::size_t repeated = 0;
    if (!admit(level, text, repeated)) return;
    if (repeated == 0) emit(level, text);
    else emit(level, std::string(text) + " (repeated " + std::to_string(repeated) + " times)");
}

bool Log::admit(LogLevel level, std::string_view text, std::size_t& repeated) {
    if (level == LogLevel::info) return true;
    // Relaxed order is enough: only this number is shared, and no other data depends on when it is
    // seen.
    const double now = now_.load(std::memory_order_relaxed);
    // Level and text together: the error "disk full" becomes "2disk full", so a warning with the
    // same words is counted apart.
    std::string  key = char('0' + int(level)) + std::string(text);
    auto it = repeats_.find(key);
    if (it == repeats_.end()) {
        if (repeats_.size() >= kMaxTrackedRepeats) forget_old_repeats(now);
        repeats_.emplace(std::move(key), Repeat{.written_at = now});
        return true;
    }
    Repeat& r = it->second;
    if (now - r.written_at < kRepeatWindow) {
        // in_window starts at 1 for the line that opened the window, so two more pass and the
        // fourth is held. These writes leave written_at alone, so the window still ends one second
        // after the first line.
        if (r.first && r.in_window < kFirstRepeats) {
            ++r.in_window;
            return true;
        }
        ++r.held;
        return false;
    }
    // With 57 held back, this line goes out as "repeated 58 times"; with none held it goes out
    // plain.
    repeated     = r.held == 0 ? 0 : r.held + 1;  // this one and those held back
    r.held       = 0;
    // Later windows write only the line that opens them.
    r.first      = false;
    r.written_at = now;
    return true;
}

// Drops the repeats whose window has passed; their held counts are written first.
void Log::forget_old_repeats(double now) {
    for (auto it = repeats_.begin(); it != repeats_.end();) {
        if (now - it->second.written_at < kRepeatWindow) {
            ++it;
            continue;
        }
        if (it->second.held > 0)
            emit(LogLevel(it->first.front() - '0'),
                 it->first.substr(1) + " (repeated " + std::to_string(it->second.held) + " times)");
        it = repeats_.erase(it);
    }
    if (repeats_.size() >= kMaxTrackedRepeats) repeats_.clear();  // all within one second: start afresh
}

void Log::emit(LogLevel level, std::string_view text) {
    if (lines_.size() >= kMaxCapturedLines) {
        // The older half goes; lines not yet taken by take_new_lines() go with it if they are old.
        const std::size_t dropped = lines_.size() / 2;
        lines_.erase(lines_.begin(), lines_.begin() + std::ptrdiff_t(dropped));
        // Keeps the index on the same line: with 10000 dropped, 15000 becomes 5000, and an index
        // inside the dropped half becomes 0.
        first_new_ = first_new_ > dropped ? first_new_ - dropped : 0;
    }
    lines_.push_back({level, std::string(text)});
    // A string_view need not end in a null character, so the length is passed along.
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
    repeats_.clear();
    // A leftover index would point past the end of the emptied list in the next take_new_lines().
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
    // A failure is printed straight to stderr, because the lock is held here and write() would
    // take it again.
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
