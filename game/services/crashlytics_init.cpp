#include "game/services/crashlytics_init.h"

#include "engine/core/log.h"
#include "kits/analytics_sdk/analytics.h"
#include "kits/analytics_sdk/crash_reporter.h"

namespace sdk = kits::analytics_sdk;

// The continuation runs on a worker thread: it touches only the SDK and the log.
void CrashlyticsInit::on_start() {
    sdk::Analytics::current().check_dependencies([](sdk::DependencyStatus status) {
        if (status != sdk::DependencyStatus::Available) {
            engine::log_error(std::string("Could not resolve all Firebase dependencies: ") + sdk::status_name(status));
            return;
        }
        sdk::Analytics::current().default_app();
        sdk::CrashReporter::current().set_report_uncaught_exceptions_as_fatal(true);
    }, sdk::Analytics::ContinueOn::worker_thread);
}
