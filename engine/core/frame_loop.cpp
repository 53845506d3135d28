#include "engine/core/frame_loop.h"

#include <algorithm>
#include <iterator>

#include "engine/core/engine.h"

namespace engine {

namespace {
constexpr int kMaxPhysicsStepsPerFrame = 50;
}  // namespace

// ---------------------------------------------------------------- frames

void FrameLoop::run_frame(double real_dt) {
    const EngineConfig& config = engine_.config();
    Time&               time   = engine_.time();
    time.begin_frame(config.headless || real_dt <= 0 ? config.frame_time : real_dt);
    engine_.wall_clock().pass(time.real_delta_time());
    engine_.log().pass_time(time.real_time());

    // 1. main-thread queue, requested scene load
    engine_.main_queue().drain([this](const std::function<void()>& work) { engine_.guarded("main-thread work", work); });
    engine_.scenes().apply_requested_load();
    // 2. starts, then the new members join the per-frame lists
    engine_.lifecycle().run_starts();
    apply_joins();
    // 3. physics
    run_physics();
    // 4. input and interface events
    for_each_system("input", &FrameSystem::input_step);
    // 5. updates
    run_phase(kUpdate, &Component::on_update, "on_update");
    // 6. routines and timers
    engine_.resume_routines();
    engine_.fire_timers();
    // 7. late updates
    run_phase(kLate, &Component::on_late_update, "on_late_update");
    // 8. drawing
    if (!config.headless) for_each_system("draw", &FrameSystem::draw);
    // 9. end of frame
    engine_.lifecycle().apply_destroys();
    engine_.scenes().advance_background_loads();
    engine_.lifecycle().apply_destroys();
    compact_lists();
    for_each_system("end of frame", &FrameSystem::end_of_frame);
}

void FrameLoop::run_frames(int count) {
    for (int i = 0; i < count && !quit_requested_; ++i) run_frame();
}

void FrameLoop::run_seconds(double scaled_seconds) {
    const Time& time = engine_.time();
    double      end  = time.time() + scaled_seconds - Time::kWaitTolerance;
    // A stopped clock (time scale 0) or a slowed one never reaches the end: give up after this many
    // times the frames the span needs at full speed, plus a few.
    constexpr long long kSlowClockFactor = 4;
    constexpr long long kExtraFrames     = 10;
    const long long     limit =
        static_cast<long long>(scaled_seconds / engine_.config().frame_time) * kSlowClockFactor + kExtraFrames;
    long long frames = 0;
    while (time.time() < end && !quit_requested_) {
        if (frames++ == limit) {
            engine_.log().write(LogLevel::warning, "run_seconds: the game clock did not reach the end after " +
                                                       std::to_string(limit) + " frames (time scale " +
                                                       std::to_string(time.time_scale()) + "); stopped early");
            return;
        }
        run_frame();
    }
}

void FrameLoop::run_real_seconds(double real_seconds) {
    const Time& time = engine_.time();
    double      end  = time.real_time() + real_seconds - Time::kWaitTolerance;
    while (time.real_time() < end && !quit_requested_) run_frame();
}

void FrameLoop::run_physics() {
    Time& time = engine_.time();
    physics_accumulator_ += time.delta_time();
    int steps = 0;
    while (physics_accumulator_ >= Time::kFixedStep - Time::kWaitTolerance && steps < kMaxPhysicsStepsPerFrame) {
        physics_accumulator_ -= Time::kFixedStep;
        ++steps;
        time.set_in_fixed_step(true);
        run_phase(kPhysics, &Component::on_physics_step, "on_physics_step");
        for (auto* s : std::vector<FrameSystem*>(systems_))
            engine_.guarded("physics", [&] { s->fixed_step(Time::kFixedStep); });
        time.set_in_fixed_step(false);
    }
    if (steps == kMaxPhysicsStepsPerFrame) physics_accumulator_ = 0;
}

// ---------------------------------------------------------------- systems

void FrameLoop::add_system(FrameSystem& system) { systems_.push_back(&system); }
void FrameLoop::remove_system(FrameSystem& system) { std::erase(systems_, &system); }

void FrameLoop::for_each_system(const char* where, void (FrameSystem::*step)()) {
    for (auto* s : std::vector<FrameSystem*>(systems_)) engine_.guarded(where, [&] { (s->*step)(); });
}

// ---------------------------------------------------------------- dispatch lists

void FrameLoop::join(Component& c) {
    if (c.joining_ || !c.frame_hooks_) return;
    c.joining_ = true;
    joins_.push_back(&c);
}

void FrameLoop::leave(Component& c) {
    for (int p = 0; p < kPhaseCount; ++p) {
        if (c.slots_[p] >= 0) {
            lists_[p][std::size_t(c.slots_[p])] = nullptr;
            ++holes_[p];
            c.slots_[p] = -1;
        }
    }
    if (c.joining_) {
        c.joining_ = false;
        std::replace(joins_.begin(), joins_.end(), &c, static_cast<Component*>(nullptr));
    }
}

void FrameLoop::apply_joins() {
    if (joins_.empty()) return;
    std::vector<Component*> ready, waiting;
    for (Component* c : joins_) {
        if (!c) continue;
        if (c->started_) {
            c->joining_ = false;
            if (c->is_live()) ready.push_back(c);
        } else {
            waiting.push_back(c);
        }
    }
    joins_.swap(waiting);
    if (ready.empty()) return;
    const auto created_earlier = [](const Component* a, const Component* b) { return a->serial_ < b->serial_; };
    std::sort(ready.begin(), ready.end(), created_earlier);
    const unsigned char bits[kPhaseCount] = {Component::kUpdateHook, Component::kLateHook, Component::kPhysicsHook};
    for (int p = 0; p < kPhaseCount; ++p) {
        auto& list = lists_[p];
        std::erase(list, nullptr);
        holes_[p] = 0;
        std::vector<Component*> fresh;
        for (Component* c : ready)
            if (c->frame_hooks_ & bits[p]) fresh.push_back(c);
        if (fresh.empty() && list.empty()) continue;
        std::vector<Component*> merged;
        merged.reserve(list.size() + fresh.size());
        std::merge(list.begin(), list.end(), fresh.begin(), fresh.end(), std::back_inserter(merged), created_earlier);
        list.swap(merged);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->slots_[p] = int(i);
    }
}

std::size_t FrameLoop::listed(Phase phase) const { return lists_[phase].size() - holes_[phase]; }

void FrameLoop::compact_lists() {
    for (int p = 0; p < kPhaseCount; ++p) {
        if (holes_[p] == 0) continue;
        auto& list = lists_[p];
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->slots_[p] = int(i);
        holes_[p] = 0;
    }
}

// A hook walk (engine/core/object_lifecycle.h): what the hooks change runs its hooks after the phase.
void FrameLoop::run_phase(Phase phase, void (Component::*hook)(), const char* hook_name) {
    auto&             list = lists_[phase];
    const std::size_t n    = list.size();
    if (n == 0) return;
    ObjectLifecycle::Walk walk(engine_.lifecycle());
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            engine_.report_exception(*c, hook_name, e.what());
        } catch (...) {
            engine_.report_exception(*c, hook_name, "unknown exception");
        }
    }
}

// ---------------------------------------------------------------- quit

void FrameLoop::quit() {
    if (quit_requested_) return;
    quit_requested_ = true;
    for (auto& h : quit_handlers_) engine_.guarded("quit", h);
}

}  // namespace engine
