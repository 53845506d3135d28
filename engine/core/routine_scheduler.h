#pragma once
// The routine scheduler of one engine: routines (engine/core/routine.h) and repeating timers of
// components, resumed and fired in step 6 of the frame.
//
// A started routine has one record, named by its handle, with one state: running until it ends,
// then finished, failed or stopped. Every routine ends through one path (end), which takes it off
// its owner, logs a failure and destroys its frame (destructors inside the routine run). A routine
// stopped while its step runs (also while that step runs the first part of a routine it started)
// ends when the step returns. A routine's coroutine is reachable only through its scheduler, so
// every wait belongs to a started routine; a wait or an await that could never resume is a
// programming error (engine/core/programming_error.h), not a silent hang.
//
// Resume order is start order. The resume pass walks one packed list of frames in start order and
// reads each routine's wait from its frame, which the resume touches anyway; a routine's record
// is not touched on the way. A routine started in a frame joins the pass of the next frame (the
// list's joined part), so no wait begun in a frame resumes in it: a routine resumed in a pass
// waits after its place in the list, and one started during the pass joins after it.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/routine_frame_store.h"

namespace engine {

class Component;
class Log;
class Time;

// The routines a component has started and not yet ended, in start order (record ids).
using OwnedRoutines = std::vector<std::uint32_t>;

class RoutineScheduler {
public:
    // A record of an ended routine is reused only once this many routines have ended after it,
    // so its end state can be asked at least that long.
    static constexpr std::size_t kEndedRecordsKept = 256;

    RoutineScheduler(const Time& clock, Log& log);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&)            = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait; from then on it belongs to `owner`. Whether
    // the owner may run routines is the caller's test. An empty routine gives an empty handle.
    RoutineHandle start(Component& owner, Routine routine, std::string name = {});

    // Ends routines from outside (their state becomes stopped).
    void stop(RoutineHandle routine);
    void stop_named(Component& owner, std::string_view name);
    // Every routine of one component; the work is in proportion to that component's routines.
    void stop_all_of(Component& owner);
    // Every routine (stopped) and every timer; the engine calls it before its services end.
    void shut_down();

    // Step 6: resumes, in start order, every routine whose wait is over. Routines started during
    // the pass run their first part at once and wait at least for the next pass.
    void resume_due();

    // The state of a routine; none for an empty handle or one whose record went to a later routine.
    std::optional<RoutineStatus> status(RoutineHandle routine) const;
    bool        running(RoutineHandle routine) const { return status(routine) == RoutineStatus::running; }
    std::size_t running_count() const { return frames_.size() - holes_; }

    // Repeating timers in scaled time, for the life of the component.
    void repeat(Component& owner, std::function<void()> op, double first_delay, double period);
    void cancel_repeats(const Component& owner);
    void fire_timers();

    // The clock reading a timed wait of `clock` begun now counts from.
    double now(WaitClock clock) const;

    // Where the frames of routines of this engine's components live.
    const RoutineFrameStore& frame_store() const { return *frame_store_; }

private:
    // Read when a routine starts, ends or is asked about.
    struct Record {
        Routine::Handle    frame;                  // null once ended
        Component*         owner = nullptr;
        std::string        name;
        unsigned long long start_frame = 0;
        std::uint32_t      generation  = 0;
        std::uint32_t      position    = 0;        // in frames_ and ids_
        RoutineStatus      status      = RoutineStatus::running;
    };
    struct Timer {
        Ref<Component>        owner;
        Component*            raw = nullptr;
        std::function<void()> op;
        double                next   = 0;
        double                period = 0;
        bool                  dead   = false;
    };

    friend void* allocate_routine_frame(std::size_t size, const Component* owner);
    static RoutineFrameStore* frame_store_of(const Component& owner);

    void step(std::size_t position);
    void after_step(std::size_t position);
    bool in_step(std::size_t position) const;
    bool stop_id(std::uint32_t id);  // true when the routine is in a step and ends after it
    void end(std::uint32_t id);
    void report_failure(const Component& owner, const std::string& name, const std::exception_ptr& error);
    void report(std::string_view where, std::string_view what);
    std::uint32_t take_record();
    void compact();

    const Time&                         clock_;
    Log&                                log_;
    // Started routines in start order (ended ones are null until compacted) and their record ids.
    std::vector<Routine::Handle>        frames_;
    std::vector<std::uint32_t>          ids_;
    std::size_t                         joined_ = 0;  // frames_ before this have joined the pass
    std::size_t                         holes_  = 0;  // ended ones not yet compacted
    // The place of the routine whose step runs, and of those whose steps run around it (a
    // routine started in a step runs its first part at once).
    static constexpr std::size_t        kNoStep   = ~std::size_t(0);
    std::size_t                         stepping_ = kNoStep;
    std::vector<std::size_t>            outer_steps_;
    std::vector<Record>                 records_;   // by id
    std::deque<std::uint32_t>           free_;      // ended records, oldest first
    std::vector<std::unique_ptr<Timer>> timers_;
    std::unique_ptr<RoutineFrameStore>  frame_store_;  // frames of the routines of this engine's components
};

}  // namespace engine
