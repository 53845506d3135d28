#pragma once
// Platform services of one app run: seeded random numbers, the main-thread queue, the wall
// clock, device facts, outside links and app focus.
#include <chrono>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Random {
public:
    explicit Random(unsigned long long seed = 1) : gen_(seed) {}
    void  reseed(unsigned long long seed) { gen_.seed(seed); }
    int   range(int a, int b);        // a inclusive, b exclusive; a when b <= a
    float range(float a, float b);    // both ends included
    float value() { return range(0.0f, 1.0f); }
    Vec3  inside_unit_sphere();

private:
    std::mt19937_64 gen_;
};

// Work posted from other threads, run on the main thread at the start of the next frame.
class MainThreadQueue {
public:
    void post(std::function<void()> work);
    // Runs everything posted so far; work posted while running waits for the next call.
    void drain(const std::function<void(const std::function<void()>&)>& run);
    std::size_t pending() const;

private:
    mutable std::mutex                 mutex_;
    std::vector<std::function<void()>> work_;
};

// Calendar time that tests and the console can move. It reads the system clock; frozen, it stands
// still at an instant (tests); run virtually, it reads a start instant moved on by the real time
// the engine reports through pass(), so a headless run sees the same moments every time. Every
// move saturates at the clock's range (about the years 1678 to 2262) instead of overflowing.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    TimePoint now() const;
    long long unix_seconds() const;
    // Moves the clock by `seconds` (negative sets it back). A value that is not finite changes
    // nothing and gives false.
    bool      advance(double seconds);
    void      set_frozen(TimePoint at);  // stand still at a fixed instant (tests)
    void      run_virtually(TimePoint start);
    // Engine side: `seconds` of real time passed (moves only a virtual clock).
    void      pass(double seconds);

private:
    enum class Base { system, frozen, virtual_time };
    mutable std::mutex       mutex_;
    std::chrono::nanoseconds offset_{0};
    Base                     base_ = Base::system;
    TimePoint                base_at_{};          // the frozen instant, or the virtual start
    double                   virtual_seconds_ = 0;  // real time passed since the virtual start
};

class Device {
public:
    int  memory_mb() const;             // the override when set, else the machine's memory
    void set_memory_override(int mb) { override_mb_ = mb; }
    int  display_sleep_timeout = -2;    // seconds; -1 never sleeps, -2 the system setting

private:
    int override_mb_ = 0;
};

// Opening outside links. Never through a shell; headless runs log and record them.
class Links {
public:
    void open(const std::string& url);
    const std::vector<std::string>& opened() const { return opened_; }
    // The windowed platform installs its opener; without one the link is only recorded.
    std::function<void(const std::string&)> opener;

private:
    std::vector<std::string> opened_;
};

// App focus: background and foreground reports (window focus on desktop).
class AppFocus {
public:
    using Listener = std::function<void(bool foreground)>;
    int  listen(Listener listener);
    void unlisten(int id);
    void report(bool foreground);
    bool foreground() const { return foreground_; }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int                                   next_id_    = 1;
    bool                                  foreground_ = true;
};

}  // namespace engine
