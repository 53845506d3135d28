#pragma once
// Timed routines: C++20 coroutines that wait scaled seconds, real seconds or a frame.
//
//   Routine gameplay::ad_delay() {
//       load_ad->set_active(true);
//       co_await seconds(3);
//       load_ad->set_active(false);
//   }
//
// A routine is started with Component::start_routine and belongs to that component: it ends when
// the component's object is deactivated or destroyed, or when it is stopped by name or with all of
// the component's routines. A routine may co_await another Routine, which then runs to its end
// inside the first one. Parameters must be taken by value.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

#include "engine/core/time.h"

// Awaiting a routine hands control over by a tail call (symmetric transfer). The browser build
// cannot use tail calls (its stack unwinding for the browser's turns does not support them), so
// there a child and its parent resume each other with nested calls instead.
#if defined(__EMSCRIPTEN__) && !defined(__wasm_tail_call__)
#define ROUTINE_NESTED_RESUME 1
#else
#define ROUTINE_NESTED_RESUME 0
#endif

namespace engine {

class Component;

#if ROUTINE_NESTED_RESUME
// An ordinary call: a resume written inside a coroutine right before it suspends would again be
// made a tail call.
[[gnu::noinline]] inline void resume_nested(std::coroutine_handle<> handle) { handle.resume(); }
#endif

enum class WakeKind : unsigned char { now, scaled_time, real_time, next_frame };

// A started routine's wake condition and bookkeeping. It lives in the outermost routine's own
// frame (no allocation of its own) and is shared with the routines it awaits. It is kept small,
// with what each frame reads first, so that a resume touches as little of the frame as it can.
struct RoutineState {
    WakeKind                wake      = WakeKind::now;
    bool                    running   = false;  // inside a step
    bool                    cancelled = false;  // ended during its own step: ends when the step does
    unsigned                slot      = 0;      // index in the engine's list of routines
    unsigned long long      suspended_frame = 0;
    double                  wake_at         = 0;
    std::coroutine_handle<> current;            // innermost routine to resume
    const Time*             clock = nullptr;    // the owning engine's clock, read when a wait starts
    Component*              owner = nullptr;
};

class Routine {
public:
    struct promise_type {
        RoutineState            own_state;
        RoutineState*           state = nullptr;  // own_state when started, the outer one when awaited
        std::coroutine_handle<> parent;
        std::exception_ptr      error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
#if ROUTINE_NESTED_RESUME
            // The parent resumes inside this call; the ended frame is not touched after it.
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (!p.parent) return;
                if (p.state) p.state->current = p.parent;
                resume_nested(p.parent);
            }
#else
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.parent) {
                    if (p.state) p.state->current = p.parent;
                    return p.parent;
                }
                return std::noop_coroutine();
            }
#endif
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&)            = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    // Hands the coroutine over to the caller, who destroys it.
    Handle release() { return std::exchange(handle_, {}); }
    Handle handle() const { return handle_; }
    bool   done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine runs it inside the caller until it ends.
    struct Awaiter {
        Handle child;
        bool   await_ready() const noexcept { return !child || child.done(); }
#if ROUTINE_NESTED_RESUME
        // The child runs inside this call; the awaiter (in the parent's frame) is not touched
        // after it, as the parent may already have gone on.
        void await_suspend(Handle parent) noexcept {
            Handle started = child;
            auto&  cp      = child.promise();
            cp.parent      = parent;
            cp.state       = parent.promise().state;
            if (cp.state) {
                cp.state->current = child;
                cp.state->wake    = WakeKind::now;
            }
            resume_nested(started);
        }
#else
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            auto& cp  = child.promise();
            cp.parent = parent;
            cp.state  = parent.promise().state;
            if (cp.state) {
                cp.state->current = child;
                cp.state->wake    = WakeKind::now;
            }
            return child;
        }
#endif
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() const& noexcept { return {handle_}; }
    Awaiter operator co_await() const&& noexcept { return {handle_}; }

private:
    Handle handle_;
};

// The waits. Each resumes in the first frame (after the one it started in) whose clock has
// reached the start time plus the wait.
struct Wait {
    WakeKind kind;
    double   amount;
    bool     await_ready() const noexcept { return false; }
    // The engine notes the frame of the suspension when the step returns; only timed waits read
    // the clock here.
    void     await_suspend(Routine::Handle h) const noexcept {
        RoutineState* s = h.promise().state;
        if (!s) return;
        s->current = h;
        s->wake    = kind;
        if (kind == WakeKind::scaled_time && s->clock) s->wake_at = s->clock->time() + amount;
        else if (kind == WakeKind::real_time && s->clock) s->wake_at = s->clock->real_time() + amount;
    }
    void await_resume() const noexcept {}
};

inline Wait seconds(double s) { return {WakeKind::scaled_time, s}; }
inline Wait real_seconds(double s) { return {WakeKind::real_time, s}; }
inline Wait next_frame() { return {WakeKind::next_frame, 0}; }

}  // namespace engine
