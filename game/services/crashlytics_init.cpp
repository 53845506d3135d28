#include "game/services/crashlytics_init.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "kits/analytics_sdk/analytics.h"
#include "kits/analytics_sdk/crash_reporter.h"

namespace sdk = kits::analytics_sdk;

// The continuation runs on a worker thread: it touches only the SDK, the crash reporter and the
// log, all taken here on the main thread.
void CrashlyticsInit::on_start() {
    auto&        analytics = sdk::Analytics::current();
    auto&        reporter  = sdk::CrashReporter::current();
    engine::Log& log       = engine().log();
    analytics.check_dependencies([&analytics, &reporter, &log](sdk::DependencyStatus status) {
        if (status != sdk::DependencyStatus::Available) {
            log.write(engine::LogLevel::error, std::string("Could not resolve all Firebase dependencies: ") + sdk::status_name(status));
            return;
        }
        analytics.default_app();
        reporter.set_report_uncaught_exceptions_as_fatal(true);
    }, sdk::Analytics::ContinueOn::worker_thread);
}
