#include "game/services/analyics_int_inliz.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "kits/analytics_sdk/analytics.h"

namespace sdk = kits::analytics_sdk;

// The continuation runs on a worker thread: it touches only the SDK and the log, both taken here
// on the main thread (the SDK waits for its checks before it ends, and the engine owns both).
void analyics_int_inliz::on_start() {
    auto&        analytics = sdk::Analytics::current();
    engine::Log& log       = engine().log();
    analytics.check_dependencies([&analytics, &log](sdk::DependencyStatus status) {
        if (status != sdk::DependencyStatus::Available) {
            log.write(engine::LogLevel::error, std::string("Could not resolve all Firebase dependencies: ") + sdk::status_name(status));
            return;
        }
        analytics.default_app();
        log.write(engine::LogLevel::info, "Dependicies Found");
        analytics.log_event("Game_Started");
    }, sdk::Analytics::ContinueOn::worker_thread);
}
