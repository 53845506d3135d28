#pragma once
// Sizes of the reliability harnesses: the quick ones of the test suite, or the long ones that
// scripts/reliability --long asks for through the environment.
#include <chrono>
#include <cstdlib>
#include <string>

namespace reliability {

// The whole number in environment variable `name`, or `quick` when it is unset or not a number.
inline long long harness_size(const char* name, long long quick) {
    const char* text = std::getenv(name);
    if (!text || !*text) return quick;
    char*     end   = nullptr;
    long long value = std::strtoll(text, &end, 10);
    return end && *end == '\0' && value > 0 ? value : quick;
}

inline bool long_run() { return harness_size("STREETLINE_RELIABILITY_LONG", 0) > 0; }

// How long the watchdogs wait for a frame, in real time: 5 s in the long runs, which have the
// machine to themselves; 60 s in the suite, where a loaded machine may stall a process for
// seconds (a hang still fails it). STREETLINE_WATCHDOG_SECONDS overrides both.
inline std::chrono::seconds watchdog_limit() {
    return std::chrono::seconds(harness_size("STREETLINE_WATCHDOG_SECONDS", long_run() ? 5 : 60));
}

}  // namespace reliability
