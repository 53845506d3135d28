#include "game/services/analyics_int_inliz.h"

#include "engine/core/log.h"
#include "kits/analytics_sdk/analytics.h"

namespace sdk = kits::analytics_sdk;

// The continuation runs on a worker thread: it touches only the SDK and the log.
void analyics_int_inliz::on_start() {
    sdk::Analytics::current().check_dependencies([](sdk::DependencyStatus status) {
        if (status != sdk::DependencyStatus::Available) {
            engine::log_error(std::string("Could not resolve all Firebase dependencies: ") + sdk::status_name(status));
            return;
        }
        sdk::Analytics::current().default_app();
        engine::log_info("Dependicies Found");
        sdk::Analytics::current().log_event("Game_Started");
    }, sdk::Analytics::ContinueOn::worker_thread);
}
