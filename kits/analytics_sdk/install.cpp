#include "kits/analytics_sdk/install.h"

#include <memory>

#include "kits/analytics_sdk/analytics.h"
#include "kits/analytics_sdk/crash_reporter.h"

namespace kits::analytics_sdk {

void install(engine::Engine& engine) {
    if (engine.service<Analytics>()) return;
    engine.set_service(std::make_shared<Analytics>(engine));
    engine.set_service(std::make_shared<CrashReporter>(engine));
}

}  // namespace kits::analytics_sdk
