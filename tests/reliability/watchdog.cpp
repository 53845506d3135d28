/*
 * Polls a counter of finished frames from its own thread and aborts the process once the counter
 * has stood still for longer than the limit.
 */
#include "tests/reliability/watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace reliability {

// `thread_` is the last member, so the counter and the flag exist before watch() reads them.
Watchdog::Watchdog(std::chrono::seconds limit, std::function<const char*()> doing)
    : limit_(limit), doing_(std::move(doing)), thread_([this] { watch(); }) {}

// The join can wait out one 50 ms sleep of watch().
Watchdog::~Watchdog() {
    done_ = true;
    thread_.join();
}

void Watchdog::watch() {
    unsigned long long seen  = beats_;
    auto               since = std::chrono::steady_clock::now();
    while (!done_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (beats_ != seen) {
            seen  = beats_;
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since > limit_) {
            std::fprintf(stderr, "watchdog: no frame ended for %lld s (%s)\n", (long long)limit_.count(), doing_());
            std::abort();
        }
    }
}

}  // namespace reliability
