#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/programming_error.h"
#include "engine/core/time.h"

namespace engine {

namespace {
constexpr double kUntimed = -std::numeric_limits<double>::infinity();
}  // namespace

void report_unscheduled_wait() {
    programming_error("a routine waits though no scheduler runs it, so it would never resume: start it with "
                      "start_routine, or co_await it inside a started routine");
}

void report_routine_awaited_twice() {
    programming_error("a routine is awaited while another routine already runs it: await each routine once "
                      "(the second awaiter goes on without waiting)");
}

RoutineScheduler::RoutineScheduler(const Time& clock, Log& log) : clock_(clock), log_(log) {}

RoutineScheduler::~RoutineScheduler() { shut_down(); }

// ---------------------------------------------------------------- starting and stepping

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine, std::string name) {
    if (routine.empty()) return {};
    const Routine::Handle frame = routine.release();
    frame.promise().state       = &frame.promise().own_state;
    frame.promise().own_state.current = frame;

    const std::uint32_t id = take_record();
    Record&             r  = records_[id];
    r.frame                = frame;
    r.owner                = &owner;
    r.name                 = std::move(name);
    r.status               = RoutineStatus::running;
    r.position             = std::uint32_t(entries_.size());
    const RoutineHandle handle{id, r.generation};
    entries_.push_back({frame, kUntimed, kNever, id, 0});
    owner.routines_.push_back(id);
    step(entries_.size() - 1, clock_.frame_count());
    return handle;
}

// Runs a routine up to its next wait, then notes the wait in its entry; one that returned, threw
// or was stopped during the step ends here.
[[gnu::always_inline]] inline void RoutineScheduler::step(std::size_t index, unsigned long long frame) {
    const Routine::Handle outer = entries_[index].frame;
    RoutineState&         state = outer.promise().own_state;
    StepMark              mark{entries_[index].id, top_};
    top_ = &mark;
    state.current.resume();
    top_ = mark.below;
    if (outer.done() || mark.ended) [[unlikely]]
        return end(mark.id);
    note_wait(entries_[index], state, frame);  // the list may have grown during the step
}

// A wait started in frame f resumes in frame f + 1 at the earliest; timed waits also at their time.
[[gnu::always_inline]] inline void RoutineScheduler::note_wait(Entry& entry, const RoutineState& state,
                                                               unsigned long long frame) const {
    entry.wake_frame = frame + 1;
    switch (state.wake) {
        case WakeKind::scaled_time:
            entry.clock   = 0;
            entry.wake_at = clock_.time() + state.amount;
            break;
        case WakeKind::real_time:
            entry.clock   = 1;
            entry.wake_at = clock_.real_time() + state.amount;
            break;
        default:
            entry.clock   = 0;
            entry.wake_at = kUntimed;
            break;
    }
}

void RoutineScheduler::resume_due() {
    const std::size_t        n     = entries_.size();
    const unsigned long long frame = clock_.frame_count();
    const double             now[2] = {clock_.time() + Time::kWaitTolerance, clock_.real_time() + Time::kWaitTolerance};
    // Frames are scattered on the heap: fetch them a few routines ahead of their resume.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(entries_[i + kAhead].frame.address());
        const Entry& e = entries_[i];
        if (frame < e.wake_frame || now[e.clock] < e.wake_at) continue;
        step(i, frame);
    }
    if (holes_) compact();
}

void RoutineScheduler::compact() {
    std::size_t kept = 0;
    for (const Entry& e : entries_) {
        if (e.id == RoutineHandle::kNone) continue;
        records_[e.id].position = std::uint32_t(kept);
        entries_[kept++]        = e;
    }
    entries_.resize(kept);
    holes_ = 0;
}

// ---------------------------------------------------------------- ending

void RoutineScheduler::stop(RoutineHandle routine) {
    if (running(routine)) stop_id(routine.id);
}

bool RoutineScheduler::stop_id(std::uint32_t id) {
    records_[id].status = RoutineStatus::stopped;
    for (StepMark* m = top_; m; m = m->below)
        if (m->id == id) {
            m->ended = true;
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
    const Routine::Handle frame = std::exchange(r.frame, {});
    Component&            owner = *std::exchange(r.owner, nullptr);
    const bool            threw = frame.done() && frame.promise().error;
    if (threw) r.status = RoutineStatus::failed;
    else if (r.status == RoutineStatus::running) r.status = frame.done() ? RoutineStatus::finished : RoutineStatus::stopped;

    Entry& e     = entries_[r.position];
    e.id         = RoutineHandle::kNone;
    e.frame      = {};
    e.wake_frame = kNever;
    ++holes_;
    std::erase(owner.routines_, id);
    const std::string name = std::move(r.name);
    r.name.clear();
    free_.push_back(id);
    if (threw) report_failure(owner, name, frame.promise().error);
    frame.destroy();
}

void RoutineScheduler::shut_down() {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id != RoutineHandle::kNone) stop_id(entries_[i].id);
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
