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
// the component's object is deactivated or destroyed, or when it is stopped by its handle, by name
// or with all of the component's routines. A routine may co_await another Routine, which then
// runs to its end inside the first one. Parameters must be taken by value.
//
// Only a scheduler (engine/core/routine_scheduler.h) runs a routine: the coroutine itself is not
// reachable from outside, so every wait belongs to a started routine.
#include <bit>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <memory>
#include <utility>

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
class RoutineScheduler;

// A routine's frame: from the routine scheduler of the engine of `owner` (the component whose
// member the routine is, or the one a routine takes first), beside that scheduler's other frames;
// from the heap for a routine of no component or of a component on no object.
void* allocate_routine_frame(std::size_t size, const Component* owner);
void  free_routine_frame(void* frame, std::size_t size) noexcept;

#if ROUTINE_NESTED_RESUME
// An ordinary call: a resume written inside a coroutine right before it suspends would again be
// made a tail call.
[[gnu::noinline]] inline void resume_nested(std::coroutine_handle<> handle) { handle.resume(); }
#endif

// A started routine, as its scheduler knows it: the routine's slot and the slot's generation, so
// that a handle kept after the routine ended never names a later routine in the same slot.
struct RoutineHandle {
    static constexpr std::uint32_t kNone = ~std::uint32_t(0);
    std::uint32_t id         = kNone;
    std::uint32_t generation = 0;
    explicit operator bool() const { return id != kNone; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// The one state of a routine: running from its start (in a step or waiting) until it ends, once,
// as finished (its body returned), failed (its body threw) or stopped (ended from outside).
enum class RoutineStatus : unsigned char { running, finished, failed, stopped };

// Which clock a timed wait counts on; none for a wait of one frame.
enum class WaitClock : unsigned char { none = 0, scaled = 1, real = 2 };

// The resume state of a started routine, read by its scheduler's resume pass: what its latest
// wait waits for, and whether the running step must end it. It lives in the outermost
// routine's own frame (no allocation of its own), where a resume touches it anyway, and is shared
// with the routines it awaits. The routine's own state (running, finished, ...) is its record's.
//
// Between steps `mode` holds only the clock of a timed wait (zero for a wait of one frame); the
// scheduler clears it when the wait is over, so a step begins with a clear mode and a wait of one
// frame writes nothing. While a step runs, a timed wait notes its clock and its length and the
// routine's end marks it; the scheduler looks at the mode once the step returns, puts the wait's
// end on the clock (a wait never reads a clock itself) or ends the routine.
//
// What a routine of the state throws is kept in the wait's place (no wait is pending once a
// routine has thrown) until its awaiter rethrows it or the routine ends.
struct RoutineState {
    static constexpr unsigned char kClock  = 3;   // WaitClock of the latest wait
    static constexpr unsigned char kEnds   = 8;   // ends when the running step returns
    static constexpr unsigned char kThrown = 16;  // `slot` holds what a routine threw
    unsigned char           mode = 0;
    std::coroutine_handle<> current;              // innermost routine, resumed next
    alignas(double) std::byte slot[sizeof(double)]{};  // the wait's end (its length in its step), or kThrown

    double wake_at() const { return std::bit_cast<double>(slot); }
    void   set_wake_at(double at) { std::memcpy(slot, &at, sizeof at); }
    void   keep_thrown(std::exception_ptr error) {
        static_assert(sizeof(std::exception_ptr) <= sizeof slot && alignof(std::exception_ptr) <= alignof(double));
        std::construct_at(reinterpret_cast<std::exception_ptr*>(slot), std::move(error));
        mode |= kThrown;
    }
    std::exception_ptr take_thrown() {
        std::exception_ptr error = std::move(*thrown());
        drop_thrown();
        return error;
    }
    void drop_thrown() {
        std::destroy_at(thrown());
        mode &= ~kThrown;
    }

private:
    std::exception_ptr* thrown() { return std::launder(reinterpret_cast<std::exception_ptr*>(slot)); }
};

// The report of a routine awaited while another routine already runs it.
void report_routine_awaited_twice();

class Routine {
public:
    struct promise_type {
        // A routine being awaited: its parent and the state of the outermost routine it runs in.
        // It begins with a byte as RoutineState does, whose mark tells the two apart.
        struct Awaited {
            static constexpr unsigned char kMark = 0x80;
            unsigned char           mark = kMark;
            std::coroutine_handle<> parent;
            RoutineState*           state = nullptr;
        };
        // A started routine (or one not yet run) holds its resume state, an awaited one names
        // where it runs, in the same bytes: the frame stays small, and a resume reads one line.
        union {
            RoutineState own_state;
            Awaited      awaited;
        };

        promise_type() : own_state{} {}
        ~promise_type() {
            if (!is_awaited() && (own_state.mode & RoutineState::kThrown)) [[unlikely]]
                own_state.drop_thrown();
        }
        promise_type(const promise_type&)            = delete;
        promise_type& operator=(const promise_type&) = delete;
        bool          is_awaited() const { return own_state.mode & Awaited::kMark; }
        RoutineState& state() { return is_awaited() ? *awaited.state : own_state; }

        // The frame's allocation is given the routine's object (a member routine's component)
        // and its parameters, which it passes over. Ordinary functions rather than a template:
        // a template here would have the compiler take the frame's freeing for a mismatch.
        // Routines of more parameters get the heap.
        struct Passed {
            template <class T>
            Passed(const T&) noexcept {}
        };
        static void* operator new(std::size_t size, const Component& owner) { return allocate_routine_frame(size, &owner); }
        static void* operator new(std::size_t size, const Component& owner, Passed) { return allocate_routine_frame(size, &owner); }
        static void* operator new(std::size_t size, const Component& owner, Passed, Passed) {
            return allocate_routine_frame(size, &owner);
        }
        static void* operator new(std::size_t size, const Component& owner, Passed, Passed, Passed) {
            return allocate_routine_frame(size, &owner);
        }
        static void* operator new(std::size_t size, const Component& owner, Passed, Passed, Passed, Passed) {
            return allocate_routine_frame(size, &owner);
        }
        static void* operator new(std::size_t size, const Component& owner, Passed, Passed, Passed, Passed, Passed) {
            return allocate_routine_frame(size, &owner);
        }
        static void* operator new(std::size_t size, const Component& owner, Passed, Passed, Passed, Passed, Passed, Passed) {
            return allocate_routine_frame(size, &owner);
        }
        static void* operator new(std::size_t size) { return allocate_routine_frame(size, nullptr); }
        static void  operator delete(void* frame, std::size_t size) noexcept { free_routine_frame(frame, size); }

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
                if (!p.is_awaited()) {
                    p.own_state.mode |= RoutineState::kEnds;
                    return;
                }
                p.awaited.state->current = p.awaited.parent;
                resume_nested(p.awaited.parent);
            }
#else
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.is_awaited()) {
                    p.awaited.state->current = p.awaited.parent;
                    return p.awaited.parent;
                }
                p.own_state.mode |= RoutineState::kEnds;  // the outermost routine returned or threw
                return std::noop_coroutine();
            }
#endif
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { state().keep_thrown(std::current_exception()); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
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

    // Drops a routine that was never started (its frame is destroyed, destructors run).
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    bool empty() const { return !handle_; }

    // Awaiting a routine runs it inside the caller until it ends.
    struct Awaiter {
        Handle child;
        bool   adopted = false;  // the child runs inside the awaiting routine
        bool   await_ready() const noexcept { return !child || child.done(); }
#if ROUTINE_NESTED_RESUME
        // The child runs inside this call; the awaiter (in the parent's frame) is not touched
        // after it, as the parent may already have gone on.
        bool await_suspend(Handle parent) noexcept {
            if (!adopt(parent)) return false;
            resume_nested(child);
            return true;
        }
#else
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            if (!adopt(parent)) return parent;
            return child;
        }
#endif
        // What the child threw, rethrown in the awaiting routine.
        void await_resume() const {
            if (!adopted) return;
            RoutineState& state = *child.promise().awaited.state;
            if (state.mode & RoutineState::kThrown) std::rethrow_exception(state.take_thrown());
        }

    private:
        // The child joins its parent's routine; one that another routine already runs is refused
        // (reported, and the parent goes on at once).
        bool adopt(Handle parent) noexcept {
            auto& cp = child.promise();
            if (cp.is_awaited()) {
                report_routine_awaited_twice();
                return false;
            }
            RoutineState& state = parent.promise().state();
            std::construct_at(&cp.awaited, typename promise_type::Awaited{.parent = parent, .state = &state});
            state.current = child;
            adopted       = true;
            return true;
        }
    };
    Awaiter operator co_await() const& noexcept { return {handle_}; }
    Awaiter operator co_await() const&& noexcept { return {handle_}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    // Hands the coroutine over to the scheduler, which destroys it.
    Handle release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

// The waits. Each resumes in the first frame (after the one it started in) whose clock has
// reached the start time plus the wait. The routine that waits is always its state's current
// one (awaiting a routine and a routine's end move `current`), so a wait notes only what it waits
// for: a timed wait its clock and length, a wait of one frame nothing at all.
struct Wait {
    WaitClock clock;
    double    amount;
    bool      await_ready() const noexcept { return false; }
    void      await_suspend(Routine::Handle h) const noexcept {
        RoutineState& s = h.promise().state();
        s.mode          = static_cast<unsigned char>((s.mode & ~RoutineState::kClock) | static_cast<unsigned char>(clock));
        s.set_wake_at(amount);
    }
    void await_resume() const noexcept {}
};

// A wait for the next frame: the scheduler cleared the clock before the step, so there is nothing
// to note. A routine runs only inside a scheduler's step (its coroutine is not reachable from
// outside), so this wait always belongs to a started routine.
struct NextFrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle) const noexcept {}
    void await_resume() const noexcept {}
};

inline Wait          seconds(double s) { return {WaitClock::scaled, s}; }
inline Wait          real_seconds(double s) { return {WaitClock::real, s}; }
inline NextFrameWait next_frame() { return {}; }

}  // namespace engine
