#pragma once
// Ends the test program loudly (abort, with what it was doing) when no frame has ended for
// `limit` of real time: a hang fails the harness instead of stalling the suite.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace reliability {

class Watchdog {
public:
    // `doing` is asked on the watchdog's thread for the message; it must be thread-safe.
    Watchdog(std::chrono::seconds limit, std::function<const char*()> doing);
    ~Watchdog();
    Watchdog(const Watchdog&)            = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    void beat() { ++beats_; }  // after each frame

private:
    void watch();
    std::chrono::seconds            limit_;
    std::function<const char*()>    doing_;
    std::atomic<unsigned long long> beats_{0};
    std::atomic<bool>               done_{false};
    std::thread                     thread_;
};

}  // namespace reliability
