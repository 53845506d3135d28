/*
 * Serves an app run with random numbers, work handed over from other threads, calendar time, the
 * memory size, links and focus reports. The queue and the clock guard their state with a mutex;
 * the random generator, links and focus listeners take no lock, so they need a single thread.
 * Clock time is a base instant, plus the passed seconds in a virtual run, plus the offset, with
 * each sum saturated.
 */
#include "engine/core/services.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <sys/sysinfo.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace engine {

int Random::range(int a, int b) {
    if (b <= a) return a;
    // The distribution includes both its ends, hence b - 1: range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(a, b - 1)(gen_);
}

float Random::range(float a, float b) {
    if (b <= a) return a;
    // Both ends included: draw on a closed grid fine enough for game use.
    constexpr std::uint32_t steps = 1u << 24;
    // k runs from 0 to steps inclusive, which makes b reachable: for range(-1, 1), half of steps
    // gives 0 and steps itself gives 1.
    auto k = std::uniform_int_distribution<std::uint32_t>(0, steps)(gen_);
    return a + (b - a) * float(double(k) / double(steps));
}

Vec3 Random::inside_unit_sphere() {
    // Points of the cube outside the sphere are drawn again, which keeps the spread even. About
    // half the tries succeed, so the count of numbers drawn varies.
    for (;;) {
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
}

void MainThreadQueue::drain(const std::function<void(const std::function<void()>&)>& run) {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Only the swap is under the lock. Work that posts more would otherwise lock the same
        // mutex twice; its posts land in the emptied work_.
        batch.swap(work_);
    }
    for (auto& w : batch) run(w);
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return work_.size();
}

namespace {

using Nanos = std::chrono::nanoseconds::rep;

Nanos saturated_sum(Nanos a, Nanos b) {
    Nanos sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both parts have the same sign, so the sign of b tells which end
    // was passed.
    return b > 0 ? std::numeric_limits<Nanos>::max() : std::numeric_limits<Nanos>::min();
}

// Seconds as nanoseconds, saturated at the range of the count.
Nanos saturated_nanos(double seconds) {
    const double ns = seconds * 1e9;
    // The bound lies just under the 64-bit limit of about 9.22e18, so llround below gets only
    // values that fit.
    if (ns >= 9.2e18) return std::numeric_limits<Nanos>::max();
    if (ns <= -9.2e18) return std::numeric_limits<Nanos>::min();
    return static_cast<Nanos>(std::llround(ns));
}

}  // namespace

WallClock::TimePoint WallClock::now() const {
    std::lock_guard lock(mutex_);
    using Duration = std::chrono::system_clock::duration;
    TimePoint base = base_at_;
    if (base_ == Base::system) base = std::chrono::system_clock::now();
    Nanos at = std::chrono::duration_cast<std::chrono::nanoseconds>(base.time_since_epoch()).count();
    if (base_ == Base::virtual_time) at = saturated_sum(at, saturated_nanos(virtual_seconds_));
    // Added to every base, so advance() moves a frozen clock too.
    at = saturated_sum(at, offset_.count());
    return TimePoint(std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(at)));
}

long long WallClock::unix_seconds() const {
    // Floor and not truncation: half a second before the epoch gives -1, not 0.
    return std::chrono::floor<std::chrono::seconds>(now().time_since_epoch()).count();
}

bool WallClock::advance(double seconds) {
    if (!std::isfinite(seconds)) return false;
    std::lock_guard lock(mutex_);
    offset_ = std::chrono::nanoseconds(saturated_sum(offset_.count(), saturated_nanos(seconds)));
    return true;
}

void WallClock::set_frozen(TimePoint at) {
    std::lock_guard lock(mutex_);
    base_            = Base::frozen;
    base_at_         = at;
    // Earlier moves are dropped, so now() starts exactly at the given instant.
    offset_          = {};
    virtual_seconds_ = 0;
}

void WallClock::run_virtually(TimePoint start) {
    std::lock_guard lock(mutex_);
    base_            = Base::virtual_time;
    base_at_         = start;
    offset_          = {};
    virtual_seconds_ = 0;
}

void WallClock::pass(double seconds) {
    // Written as a negation so that not-a-number is refused along with zero and negative values.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    std::lock_guard lock(mutex_);
    if (base_ == Base::virtual_time) virtual_seconds_ = std::min(virtual_seconds_ + seconds, 1e12);
}

int Device::memory_mb() const {
    if (override_mb_ > 0) return override_mb_;
#ifdef __EMSCRIPTEN__
    // The browser tells the device's memory in whole or fractional gigabytes, where it tells it.
    const int browser_mb = EM_ASM_INT({ return navigator.deviceMemory ? Math.round(navigator.deviceMemory * 1024) : 0; });
    // 0 means the browser told nothing, and 4096 is assumed; a reported 0.5 GB gives 512.
    return browser_mb > 0 ? browser_mb : 4096;
#else
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 4096;
    // totalram counts units of mem_unit bytes; it is widened first so the product doesn't overflow
    // 32 bits.
    return int((static_cast<unsigned long long>(info.totalram) * info.mem_unit) / (1024ull * 1024ull));
#endif
}

void Links::open(const std::string& url) {
    opened_.push_back(url);
    log_info("Opening link: " + url);
    if (opener) opener(url);
}

int AppFocus::listen(Listener listener) {
    listeners_.emplace_back(next_id_, std::move(listener));
    // Ids are not handed out again, so an old id can't remove a newer listener.
    return next_id_++;
}

void AppFocus::unlisten(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

void AppFocus::report(bool foreground) {
    foreground_ = foreground;
    // The copy lets listeners call listen or unlisten during the report; one removed meanwhile
    // still gets this call.
    auto copy   = listeners_;
    for (auto& [id, l] : copy) l(foreground);
}

}  // namespace engine
