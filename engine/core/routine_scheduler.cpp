#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/programming_error.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

void report_routine_awaited_twice() {
    programming_error("a routine is awaited while another routine already runs it: await each routine once "
                      "(the second awaiter goes on without waiting)");
}

void* allocate_routine_frame(std::size_t size, const Component* owner) {
    return RoutineFrameStore::allocate(owner ? RoutineScheduler::frame_store_of(*owner) : nullptr, size);
}

void free_routine_frame(void* frame, std::size_t size) noexcept { RoutineFrameStore::release(frame, size); }

RoutineFrameStore* RoutineScheduler::frame_store_of(const Component& owner) {
    return owner.object_ ? owner.object_->engine().routines().frame_store_.get() : nullptr;
}

RoutineScheduler::RoutineScheduler(const Time& clock, Log& log)
    : clock_(clock), log_(log), frame_store_(std::make_unique<RoutineFrameStore>()) {}

RoutineScheduler::~RoutineScheduler() {
    shut_down();
    RoutineFrameStore::give_up(std::move(frame_store_));
}

// ---------------------------------------------------------------- starting and stepping

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine, std::string name) {
    if (routine.empty() || routine.handle_.done()) return {};  // nothing left to run
    if (routine.handle_.promise().is_awaited()) {
        // The awaiting routine resumes and ends it; it is left to that routine.
        routine.release();
        programming_error("routine '" + name + "' of " + owner.describe() +
                          " is started while another routine awaits it: start it or await it, not both");
        return {};
    }
    Routine::Handle frame = routine.release();
    RoutineState&   state = frame.promise().own_state;
    state.current         = frame;
    state.mode            = 0;

    const std::uint32_t id = take_record();
    Record&             r  = records_[id];
    r.frame                = frame;
    r.owner                = &owner;
    r.name                 = std::move(name);
    r.status               = RoutineStatus::running;
    r.start_frame          = clock_.frame_count();
    r.position             = std::uint32_t(frames_.size());
    const RoutineHandle handle{id, r.generation};
    frames_.push_back(frame);
    ids_.push_back(id);
    owner.routines_.push_back(id);
    // Its first part may run inside another routine's step, which stays in its step meanwhile.
    outer_steps_.push_back(stepping_);
    step(frames_.size() - 1);
    stepping_ = outer_steps_.back();
    outer_steps_.pop_back();
    return handle;
}

// Runs a routine up to its next wait (its mode is clear, so a wait of one frame need note
// nothing); one that returned, threw or was stopped during the step ends when it returns, and a
// timed wait begun in it gets its end on the clock.
[[gnu::always_inline]] inline void RoutineScheduler::step(std::size_t position) {
    RoutineState& state = frames_[position].promise().own_state;
    stepping_           = position;
    state.current.resume();
    if (state.mode) [[unlikely]]
        after_step(position);
}

void RoutineScheduler::after_step(std::size_t position) {
    RoutineState& state = frames_[position].promise().own_state;
    if (state.mode & RoutineState::kEnds) return end(ids_[position]);
    state.set_wake_at(state.wake_at() + now(WaitClock(state.mode & RoutineState::kClock)));
}

bool RoutineScheduler::in_step(std::size_t position) const {
    return position == stepping_ || std::find(outer_steps_.begin(), outer_steps_.end(), position) != outer_steps_.end();
}

double RoutineScheduler::now(WaitClock clock) const {
    return clock == WaitClock::real ? clock_.real_time() : clock_.time();
}

void RoutineScheduler::resume_due() {
    const unsigned long long frame = clock_.frame_count();
    // Routines started in an earlier frame join now; those of this frame after the pass.
    while (joined_ < frames_.size() && (!frames_[joined_] || records_[ids_[joined_]].start_frame < frame)) ++joined_;
    const std::size_t n = joined_;
    double            now[3] = {};
    now[std::size_t(WaitClock::scaled)] = clock_.time() + Time::kWaitTolerance;
    now[std::size_t(WaitClock::real)]   = clock_.real_time() + Time::kWaitTolerance;
    // Frames lie in the order they were made (mostly start order) in their scheduler's store, so
    // the pass walks memory in order and the processor fetches ahead of it unasked.
    for (std::size_t i = 0; i < n; ++i) {
        Routine::Handle h = frames_[i];
        if (!h) continue;
        if (RoutineState& s = h.promise().own_state; s.mode) {  // between steps the mode is the wait's clock
            if (now[s.mode] < s.wake_at()) continue;
            s.mode = 0;
        }
        step(i);
    }
    stepping_ = kNoStep;
    if (holes_) compact();
}

void RoutineScheduler::compact() {
    std::size_t kept = 0, joined = 0;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        if (!frames_[i]) continue;
        if (i < joined_) ++joined;
        records_[ids_[i]].position = std::uint32_t(kept);
        frames_[kept]              = frames_[i];
        ids_[kept++]               = ids_[i];
    }
    frames_.resize(kept);
    ids_.resize(kept);
    joined_ = joined;
    holes_  = 0;
}

// ---------------------------------------------------------------- ending

void RoutineScheduler::stop(RoutineHandle routine) {
    if (running(routine)) stop_id(routine.id);
}

bool RoutineScheduler::stop_id(std::uint32_t id) {
    Record& r = records_[id];
    r.status  = RoutineStatus::stopped;
    if (in_step(r.position)) {
        r.frame.promise().own_state.mode |= RoutineState::kEnds;
        return true;
    }
    end(id);
    return false;
}

void RoutineScheduler::stop_named(Component& owner, std::string_view name) {
    auto& own = owner.routines_;
    for (std::size_t i = 0; i < own.size();)
        if (records_[own[i]].name != name || stop_id(own[i])) ++i;
}

void RoutineScheduler::stop_all_of(Component& owner) {
    auto& own = owner.routines_;
    for (std::size_t i = 0; i < own.size();)
        if (stop_id(own[i])) ++i;
}

// The one way a routine ends (never inside its own step): its final state, off its entry and its
// owner, a failure logged, its record freed, and last its frame destroyed, whose destructors may
// start or stop other routines.
void RoutineScheduler::end(std::uint32_t id) {
    Record&               r     = records_[id];
    Routine::Handle frame = std::exchange(r.frame, {});
    Component&            owner = *std::exchange(r.owner, nullptr);
    RoutineState&         state = frame.promise().own_state;
    const bool            threw = frame.done() && (state.mode & RoutineState::kThrown);
    const std::exception_ptr error = threw ? state.take_thrown() : nullptr;
    if (threw) r.status = RoutineStatus::failed;
    else if (r.status == RoutineStatus::running) r.status = frame.done() ? RoutineStatus::finished : RoutineStatus::stopped;

    frames_[r.position] = {};
    ++holes_;
    std::erase(owner.routines_, id);
    const std::string name = std::move(r.name);
    r.name.clear();
    free_.push_back(id);
    if (threw) report_failure(owner, name, error);
    frame.destroy();
}

void RoutineScheduler::shut_down() {
    for (std::size_t i = 0; i < frames_.size(); ++i)
        if (frames_[i]) stop_id(ids_[i]);
    compact();
    timers_.clear();
}

void RoutineScheduler::report_failure(const Component& owner, const std::string& name, const std::exception_ptr& error) {
    const std::string where = owner.describe() + " routine " + name;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& ex) {
        report(where, ex.what());
    } catch (...) {
        report(where, "unknown exception");
    }
}

void RoutineScheduler::report(std::string_view where, std::string_view what) {
    log_.write(LogLevel::error, "Exception in " + std::string(where) + ": " + std::string(what));
}

// ---------------------------------------------------------------- records

std::uint32_t RoutineScheduler::take_record() {
    if (free_.size() > kEndedRecordsKept) {
        const std::uint32_t id = free_.front();
        free_.pop_front();
        ++records_[id].generation;
        return id;
    }
    records_.emplace_back();
    return std::uint32_t(records_.size() - 1);
}

std::optional<RoutineStatus> RoutineScheduler::status(RoutineHandle routine) const {
    if (!routine || routine.id >= records_.size() || records_[routine.id].generation != routine.generation)
        return std::nullopt;
    return records_[routine.id].status;
}

// ---------------------------------------------------------------- timers

void RoutineScheduler::repeat(Component& owner, std::function<void()> op, double first_delay, double period) {
    auto t    = std::make_unique<Timer>();
    t->owner  = Ref<Component>(owner);
    t->raw    = &owner;
    t->op     = std::move(op);
    t->next   = clock_.time() + first_delay;
    t->period = period;
    timers_.push_back(std::move(t));
}

void RoutineScheduler::cancel_repeats(const Component& owner) {
    for (auto& t : timers_)
        if (t->raw == &owner) t->dead = true;
}

void RoutineScheduler::fire_timers() {
    if (timers_.empty()) return;
    const double      now      = clock_.time() + Time::kWaitTolerance;
    const std::size_t n        = timers_.size();
    bool              any_dead = false;
    for (std::size_t i = 0; i < n; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || !t->owner) {
            t->dead = any_dead = true;
            continue;
        }
        // A timer behind by more than this many periods (a long frame, a tiny period) catches up
        // over the next frames instead of firing without end in this one.
        constexpr int kMaxFiresPerFrame = 100;
        int           fires             = 0;
        while (!t->dead && t->owner && now >= t->next) {
            if (fires++ == kMaxFiresPerFrame) {
                log_.write(LogLevel::warning, t->raw->describe() + " repeating timer: more than " +
                                                  std::to_string(kMaxFiresPerFrame) + " periods behind; the rest fire later");
                break;
            }
            t->next += t->period > 0 ? t->period : std::numeric_limits<double>::infinity();
            try {
                t->op();
            } catch (const std::exception& e) {
                report(t->raw->describe() + " repeating timer", e.what());
            } catch (...) {
                report(t->raw->describe() + " repeating timer", "unknown exception");
            }
        }
    }
    if (any_dead) std::erase_if(timers_, [](auto& t) { return t->dead; });
}

}  // namespace engine
