#pragma once
// The registry of app-run statics: static fields that live for one app run (single instances,
// shared flags). A new app run (a new Engine) resets them all.
#include <functional>

namespace engine {

// Registers a reset at static-initialisation time:
//   static engine::AppStatic reset_instance{[] { gameplay::Instance = {}; }};
struct AppStatic {
    explicit AppStatic(std::function<void()> reset);
};

void reset_app_statics();

}  // namespace engine
