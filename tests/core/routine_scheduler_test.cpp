// The routine scheduler: handles, the one state of a routine and how it ends, resume order, and
// the reports of routines used in ways that could never resume.
#include <functional>
#include <optional>
#include <stdexcept>

#include "tests/support/case_name.h"
#include "tests/support/fixture.h"

using testing_support::EngineTest;
using namespace engine;

namespace {

// Journals its routines' steps; each routine names itself in the journal.
class RoutineJournal : public Component {
public:
    std::vector<std::string>* lines = nullptr;
    RoutineHandle             self;

    Routine ticks(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            lines->push_back(name);
            co_await next_frame();
        }
    }
    Routine returns() {
        co_await next_frame();
    }
    Routine throws() {
        co_await next_frame();
        throw std::runtime_error("broken step");
    }
    Routine waits() {
        for (;;) co_await seconds(1);
    }
    Routine awaits_a_throw() { co_await throws(); }
    // What an awaited routine threw reaches its awaiter, which goes on to a timed wait.
    Routine catches_a_throw() {
        try {
            co_await throws();
        } catch (const std::runtime_error& e) {
            lines->push_back(e.what());
        }
        co_await seconds(1);
        lines->push_back("after the wait");
    }
    // Stops itself, goes on to its next wait, and `after` runs before the wait.
    Routine stops_itself(std::function<void()> after) {
        co_await next_frame();
        stop_routine(self);
        lines->push_back("after stop");
        if (after) after();
        co_await next_frame();
        lines->push_back("never");
    }
    Routine starts_another() {
        lines->push_back("outer");
        start_routine(ticks("inner", 2));
        lines->push_back("outer goes on");
        co_await next_frame();
    }
};

class RoutineSchedulerTest : public EngineTest {
protected:
    std::vector<std::string> lines;
    RoutineJournal& journal(std::string name = "object") {
        auto& j = make(std::move(name)).add<RoutineJournal>();
        j.lines = &lines;
        return j;
    }
    RoutineScheduler& routines() { return engine().routines(); }
};

// How a routine's life ends, and the state its handle reports afterwards.
struct RoutineEndCase {
    const char*                              name;
    std::function<Routine(RoutineJournal&)>         routine;
    std::function<void(RoutineJournal&, Engine&)>   end;
    RoutineStatus                            expected;
};

class RoutineEnds : public RoutineSchedulerTest, public ::testing::WithParamInterface<RoutineEndCase> {};

}  // namespace

TEST_P(RoutineEnds, HandleReportsTheEndState) {
    const RoutineEndCase& c = GetParam();
    RoutineJournal&       j = journal();
    const RoutineHandle h = j.start_routine(c.routine(j), "named");
    const Ref<RoutineJournal>  alive(j);
    ASSERT_TRUE(h);
    EXPECT_EQ(routines().status(h), RoutineStatus::running);
    c.end(j, engine());
    run_frames(2);
    EXPECT_EQ(routines().status(h), c.expected);
    EXPECT_FALSE(routines().running(h));
    if (alive) {
        EXPECT_EQ(alive->running_routines(), 0);
    }
    EXPECT_EQ(routines().running_count(), 0u);
    EXPECT_EQ(logged("broken step", LogLevel::error), c.expected == RoutineStatus::failed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineEnds,
    ::testing::Values(
        RoutineEndCase{"returns", [](RoutineJournal& j) { return j.returns(); }, [](RoutineJournal&, Engine&) {}, RoutineStatus::finished},
        RoutineEndCase{"throws", [](RoutineJournal& j) { return j.throws(); }, [](RoutineJournal&, Engine&) {}, RoutineStatus::failed},
        RoutineEndCase{"awaited routine throws", [](RoutineJournal& j) { return j.awaits_a_throw(); },
                [](RoutineJournal&, Engine&) {}, RoutineStatus::failed},
        RoutineEndCase{"stopped by name", [](RoutineJournal& j) { return j.waits(); },
                [](RoutineJournal& j, Engine&) { j.stop_routine("named"); }, RoutineStatus::stopped},
        RoutineEndCase{"all stopped", [](RoutineJournal& j) { return j.waits(); },
                [](RoutineJournal& j, Engine&) { j.stop_all_routines(); }, RoutineStatus::stopped},
        RoutineEndCase{"object deactivated", [](RoutineJournal& j) { return j.waits(); },
                [](RoutineJournal& j, Engine&) { j.object().set_active(false); }, RoutineStatus::stopped},
        RoutineEndCase{"object destroyed", [](RoutineJournal& j) { return j.waits(); },
                [](RoutineJournal& j, Engine& e) { e.destroy(j.object()); }, RoutineStatus::stopped},
        RoutineEndCase{"component destroyed", [](RoutineJournal& j) { return j.waits(); },
                [](RoutineJournal& j, Engine& e) { e.destroy(j); }, RoutineStatus::stopped}),
    testing_support::CaseName{});

TEST_F(RoutineSchedulerTest, AnAwaiterThatCatchesWhatItsRoutineThrewGoesOn) {
    RoutineJournal&     j = journal();
    const RoutineHandle h = j.start_routine(j.catches_a_throw());
    run_frames(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"broken step"}));
    EXPECT_EQ(routines().status(h), RoutineStatus::running);
    run_seconds(1.05);
    EXPECT_EQ(lines, (std::vector<std::string>{"broken step", "after the wait"}));
    EXPECT_EQ(routines().status(h), RoutineStatus::finished);
    EXPECT_FALSE(logged("broken step", LogLevel::error));
}

TEST_F(RoutineSchedulerTest, HandlesStopOnlyTheirOwnRoutine) {
    RoutineJournal&            j = journal();
    const RoutineHandle a = j.start_routine(j.waits());
    const RoutineHandle b = j.start_routine(j.waits());
    j.stop_routine(a);
    j.stop_routine(a);  // a second stop of an ended routine does nothing
    EXPECT_EQ(routines().status(a), RoutineStatus::stopped);
    EXPECT_EQ(routines().status(b), RoutineStatus::running);
    EXPECT_EQ(j.running_routines(), 1);
    EXPECT_EQ(routines().status(RoutineHandle{}), std::nullopt);
}

// Once enough routines have ended after it, an ended routine's record serves a new routine: the
// old handle then reads as unknown and cannot reach the new routine.
TEST_F(RoutineSchedulerTest, AReusedRecordForgetsItsOldRoutine) {
    RoutineJournal&            j   = journal();
    const RoutineHandle old = j.start_routine(j.waits());
    j.stop_routine(old);
    for (std::size_t i = 0; i < RoutineScheduler::kEndedRecordsKept; ++i) j.stop_routine(j.start_routine(j.waits()));
    EXPECT_EQ(routines().status(old), RoutineStatus::stopped) << "kept while fewer ended after it";
    const RoutineHandle reused = j.start_routine(j.waits());
    ASSERT_EQ(reused.id, old.id);
    EXPECT_EQ(routines().status(old), std::nullopt);
    j.stop_routine(old);
    EXPECT_EQ(routines().status(reused), RoutineStatus::running);
}

TEST_F(RoutineSchedulerTest, RoutinesResumeInStartOrderAcrossEndsAndNewStarts) {
    RoutineJournal& j = journal();
    j.start_routine(j.ticks("a", 3));
    const RoutineHandle b = j.start_routine(j.ticks("b", 3));
    j.start_routine(j.ticks("c", 3));
    lines.clear();
    j.stop_routine(b);
    run_frames(1);
    j.start_routine(j.ticks("d", 3));
    run_frames(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "c", "d", "a", "c", "d"}));
}

TEST_F(RoutineSchedulerTest, ARoutineStartedInAStepRunsAtOnceAndResumesFromTheNextFrame) {
    RoutineJournal& j = journal();
    j.start_routine(j.starts_another());
    EXPECT_EQ(lines, (std::vector<std::string>{"outer", "inner", "outer goes on"}));
    run_frames(1);
    EXPECT_EQ(lines.back(), "inner");
    EXPECT_EQ(lines.size(), 4u);
}

// A routine stopped during its own step finishes that step and ends at its next wait, as stopped,
// or as failed (and logged) when the rest of the step throws.
TEST_F(RoutineSchedulerTest, ARoutineStoppedInItsOwnStepEndsWhenTheStepReturns) {
    for (const bool throws : {false, true}) {
        lines.clear();
        RoutineJournal& j = journal();
        j.self     = j.start_routine(j.stops_itself(throws ? std::function<void()>([] { throw std::runtime_error("late throw"); })
                                                           : std::function<void()>()));
        run_frames(3);
        EXPECT_EQ(lines, (std::vector<std::string>{"after stop"}));
        EXPECT_EQ(routines().status(j.self), throws ? RoutineStatus::failed : RoutineStatus::stopped);
        EXPECT_EQ(logged("late throw", LogLevel::error), throws);
        EXPECT_EQ(j.running_routines(), 0);
    }
}

TEST_F(RoutineSchedulerTest, ARoutineStartedWhileItsObjectIsInactiveHasAnEmptyHandle) {
    RoutineJournal& j = journal();
    j.object().set_active(false);
    const RoutineHandle h = j.start_routine(j.waits());
    EXPECT_FALSE(h);
    EXPECT_EQ(routines().status(h), std::nullopt);
}

namespace {

class TwiceAwaiter : public Component {
public:
    Routine shared_child;
    Routine child() { co_await seconds(5); }
    Routine awaits_shared() { co_await shared_child; }
};

}  // namespace

// The second of two routines that await one routine would resume it in the middle of its wait.
TEST_F(RoutineSchedulerTest, AwaitingARoutineThatAnotherRunsIsAProgrammingError) {
    auto& t        = make().add<TwiceAwaiter>();
    t.shared_child = t.child();
    t.start_routine(t.awaits_shared());
    EXPECT_DEATH(t.start_routine(t.awaits_shared()), "awaited while another routine already runs it");
}

// Starting a routine that another routine awaits would run it twice over; one that has run to
// its end has nothing left to run.
TEST_F(RoutineSchedulerTest, StartingAnAwaitedRoutineIsAProgrammingErrorAndAFinishedOneGivesNoHandle) {
    auto& t        = make().add<TwiceAwaiter>();
    t.shared_child = t.child();
    t.start_routine(t.awaits_shared());
    EXPECT_DEATH(t.start_routine(std::move(t.shared_child)), "started while another routine awaits it");
    run_seconds(5.05);
    EXPECT_FALSE(t.start_routine(std::move(t.shared_child)));
    EXPECT_EQ(t.running_routines(), 0);
}

namespace {

// Starts one wait from a per-frame step in frame 2 and notes the frame it resumes in.
class WaitStarter : public Component {
public:
    bool                     from_late = false;
    bool                     timed     = false;
    unsigned long long       resumed_in = 0;
    void on_update() override { start_in_frame_two(false); }
    void on_late_update() override { start_in_frame_two(true); }

private:
    void start_in_frame_two(bool late) {
        if (late == from_late && engine().time().frame_count() == 2) start_routine(timed ? zero_seconds() : one_frame());
    }
    Routine one_frame() {
        co_await next_frame();
        resumed_in = engine().time().frame_count();
    }
    Routine zero_seconds() {
        co_await seconds(0);
        resumed_in = engine().time().frame_count();
    }
};

}  // namespace

// Before the resume pass (per-frame step) and after it (late step), a wait of a frame or of no
// time resumes in the next frame's pass.
TEST_F(RoutineSchedulerTest, AWaitBegunInAFrameResumesInTheNextOne) {
    for (const bool late : {false, true})
        for (const bool timed : {false, true}) {
            auto& s     = make().add<WaitStarter>();
            s.from_late = late;
            s.timed     = timed;
            while (engine().time().frame_count() < 2) run_frames(1);
            EXPECT_EQ(s.resumed_in, 0u) << "late " << late << " timed " << timed;
            run_frames(1);
            EXPECT_EQ(s.resumed_in, 3u) << "late " << late << " timed " << timed;
            restart();
        }
}
