#pragma once
// The crash reporter of one app run (a service of the engine; install() makes it). Only when
// asked to report uncaught exceptions as fatal does it install a std::terminate handler; the
// handler writes a report and then hands over to the handler that was there before (which
// aborts). Switching the setting off, or the reporter ending, puts the previous handler back.
//
// A report is one JSON file in data_dir/crash_reports/ holding only what describes the crash:
//   {"fatal": true, "type": <exception type>, "message": <what()>, "stack": [<frames>],
//    "time": <unix seconds>}
// No player data goes in: no stored preferences, user properties, events or log lines.
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/core/engine.h"

namespace kits::analytics_sdk {

class CrashReporter {
public:
    static constexpr const char* kReportFolder = "crash_reports";

    explicit CrashReporter(engine::Engine& engine);
    ~CrashReporter();
    CrashReporter(const CrashReporter&)            = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // The current app run's instance (installed on first use when install() was not called).
    static CrashReporter& current();

    void set_report_uncaught_exceptions_as_fatal(bool on);
    bool reports_uncaught_exceptions_as_fatal() const;
    std::filesystem::path report_folder() const;

    // Writes a fatal report of `error` (the terminate handler's step; tests call it directly).
    // Returns the report's path, or an empty path when it could not be written.
    static std::filesystem::path write_report(const std::filesystem::path& folder, std::exception_ptr error);

private:
    engine::Engine& engine_;
    mutable std::mutex mutex_;
    bool            fatal_ = false;
};

}  // namespace kits::analytics_sdk
