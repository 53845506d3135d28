/*
 * Advances the engine one frame at a time: clock first, then queued work, starts, physics, input,
 * updates, drawing and destroys, in an order that later steps build on. The run_* functions repeat
 * this until a count or a clock is reached. A quit ends the run between frames, so the current
 * frame is still finished. Physics takes whole fixed steps from an accumulator kept across frames.
 */
#include "engine/core/frame_loop.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

namespace {
constexpr int kMaxPhysicsStepsPerFrame = 50;
}  // namespace

// ---------------------------------------------------------------- frames

void FrameLoop::run_frame(double real_dt) {
    const EngineConfig& config = engine_.config();
    Time&               time   = engine_.time();
    // Headless runs and calls without a positive real_dt advance by the configured frame time,
    // which is how run_frames and run_seconds step.
    time.begin_frame(config.headless || real_dt <= 0 ? config.frame_time : real_dt);
    engine_.wall_clock().pass(time.real_delta_time());
    engine_.log().pass_time(time.real_time());

    // 1. main-thread queue, requested scene load
    engine_.main_queue().drain([this](const std::function<void()>& work) { engine_.guarded("main-thread work", work); });
    engine_.scenes().apply_requested_load();
    // 2. starts, then the new members join the per-frame lists
    engine_.lifecycle().run_starts();
    // Must follow run_starts: a component joins only once it has started, so in the other order it
    // would miss this frame's updates.
    engine_.lifecycle().apply_joins();
    // 3. physics
    run_physics();
    // 4. input and interface events
    for_each_system("input", &FrameSystem::input_step);
    // 5. updates
    engine_.lifecycle().run_phase(ObjectLifecycle::kUpdate);
    // 6. routines and timers
    engine_.routines().resume_due();
    engine_.routines().fire_timers();
    // 7. late updates
    engine_.lifecycle().run_phase(ObjectLifecycle::kLate);
    // 8. drawing
    if (!config.headless) for_each_system("draw", &FrameSystem::draw);
    // 9. end of frame
    engine_.lifecycle().apply_destroys();
    engine_.scenes().advance_background_loads();
    engine_.lifecycle().apply_destroys();
    engine_.lifecycle().compact_lists();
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
    // For 2 seconds at a frame time of 0.25 this gives 8 * 4 + 10 = 42 frames: a time scale of
    // 0.25 needs about 32 and finishes, 0.1 needs about 80 and is stopped.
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
    // The tolerance lets a step run when rounding leaves the sum a hair short. Were the step 0.02,
    // a frame of 0.05 would run two and carry 0.01 over.
    while (physics_accumulator_ >= Time::kFixedStep - Time::kWaitTolerance && steps < kMaxPhysicsStepsPerFrame) {
        physics_accumulator_ -= Time::kFixedStep;
        ++steps;
        time.set_in_fixed_step(true);
        engine_.lifecycle().run_phase(ObjectLifecycle::kPhysics);
        for (auto* s : std::vector<FrameSystem*>(systems_))
            engine_.guarded("physics", [&] { s->fixed_step(Time::kFixedStep); });
        time.set_in_fixed_step(false);
    }
    // At the cap the remaining time is dropped, so a long stall does not burden later frames with
    // catch-up steps.
    if (steps == kMaxPhysicsStepsPerFrame) physics_accumulator_ = 0;
}

// ---------------------------------------------------------------- systems

void FrameLoop::add_system(FrameSystem& system) { systems_.push_back(&system); }
void FrameLoop::remove_system(FrameSystem& system) { std::erase(systems_, &system); }

void FrameLoop::for_each_system(const char* where, void (FrameSystem::*step)()) {
    // Walks a copy, as a step may change the list. A system removed meanwhile by another is still
    // called in this round, so it must outlive the round.
    for (auto* s : std::vector<FrameSystem*>(systems_)) engine_.guarded(where, [&] { (s->*step)(); });
}

// ---------------------------------------------------------------- quit

void FrameLoop::quit() {
    if (quit_requested_) return;
    // Set before the handlers run, so a handler that calls quit() returns at once instead of
    // starting them again.
    quit_requested_ = true;
    for (auto& h : quit_handlers_) engine_.guarded("quit", h);
}

}  // namespace engine
