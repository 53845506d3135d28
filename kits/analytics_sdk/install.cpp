#include "kits/analytics_sdk/install.h"

#include <memory>

#include "kits/analytics_sdk/analytics.h"
#include "kits/analytics_sdk/crash_reporter.h"

namespace kits::analytics_sdk {

void install(engine::Engine& engine) {
    if (engine.service<Analytics>()) return;
    // The engine ends services in reverse order: the analytics service, whose end waits for the
    // running dependency checks, must go before the crash reporter those checks may still use.
    engine.set_service(std::make_shared<CrashReporter>(engine));
    engine.set_service(std::make_shared<Analytics>(engine));
}

}  // namespace kits::analytics_sdk
