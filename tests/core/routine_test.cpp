// Timed routines and repeating timers.
#include "tests/support/fixture.h"

using testing_support::EngineTest;
using namespace engine;

namespace {

// The routines write what they reach into steps, so the tests can check order and progress by
// comparing that list or its size.
class Runner : public Component {
public:
    std::vector<std::string> steps;
    // Stays -1 until wait_scaled passes its wait, then holds the engine time at which the routine
    // went on.
    double                   resumed_at = -1;

    Routine wait_scaled(double s) {
        steps.push_back("begin");
        co_await seconds(s);
        resumed_at = Engine::current().time().time();
        steps.push_back("end");
    }
    Routine wait_real(double s) {
        co_await real_seconds(s);
        steps.push_back("real");
    }
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await next_frame();
            steps.push_back("frame");
        }
    }
    // Awaited by outer, which goes on only after the last step here, so the recorded steps nest:
    // outer-begin, inner-begin, inner-end, outer-end.
    Routine inner() {
        steps.push_back("inner-begin");
        co_await seconds(1);
        steps.push_back("inner-end");
    }
    Routine outer() {
        steps.push_back("outer-begin");
        co_await inner();
        steps.push_back("outer-end");
    }
    Routine throws_after_wait() {
        co_await next_frame();
        throw std::runtime_error("routine failed");
    }
    Routine deactivates_self() {
        co_await next_frame();
        // Switching the object off does not cut this step short: the routine runs on to its next
        // co_await, so "after-deactivate" is recorded, and it is not resumed from there.
        object().set_active(false);
        steps.push_back("after-deactivate");
        co_await next_frame();
        steps.push_back("never");
    }
};

}  // namespace

TEST_F(EngineTest, RoutineRunsToFirstWaitAtOnce) {
    auto& r = make().add<Runner>();
    r.start_routine(r.wait_scaled(1));
    EXPECT_EQ(r.steps, (std::vector<std::string>{"begin"}));
}

TEST_F(EngineTest, ScaledWaitResumesInFirstFrameAtOrPastItsTime) {
    auto& r = make().add<Runner>();
    r.start_routine(r.wait_scaled(0.5));
    // 60 frames per second: 0.5 s is reached exactly at frame 30.
    run_frames(29);
    // One entry is just "begin": 29 frames make about 0.483 s, short of 0.5.
    EXPECT_EQ(r.steps.size(), 1u);
    run_frames(1);
    EXPECT_EQ(r.steps.size(), 2u);
    EXPECT_NEAR(r.resumed_at, 0.5, 1e-6);
}

TEST_F(EngineTest, ScaledWaitStandsStillAtTimeScaleZeroButRealWaitDoesNot) {
    auto& r = make().add<Runner>();
    engine().time().set_time_scale(0);
    r.start_routine(r.wait_scaled(0.1));
    r.start_routine(r.wait_real(0.1));
    // Sixty frames are a full second of real time, ten times the real wait, while game time gains
    // nothing at scale 0.
    run_frames(60);
    EXPECT_EQ(std::count(r.steps.begin(), r.steps.end(), "end"), 0);
    EXPECT_EQ(std::count(r.steps.begin(), r.steps.end(), "real"), 1);
    engine().time().set_time_scale(1);
    // Back at scale 1 the scaled wait still needs its whole 0.1 s. Six frames make 0.1 s, and the
    // seventh is a margin for rounding.
    run_frames(7);
    EXPECT_EQ(std::count(r.steps.begin(), r.steps.end(), "end"), 1);
}

TEST_F(EngineTest, HalfTimeScaleDoublesTheFramesOfAScaledWait) {
    auto& r = make().add<Runner>();
    engine().time().set_time_scale(0.5);
    r.start_routine(r.wait_scaled(0.5));
    // At half scale a frame adds 1/120 s of game time, so 59 frames give about 0.492 s and the
    // 60th reaches 0.5.
    run_frames(59);
    EXPECT_EQ(r.steps.size(), 1u);
    run_frames(1);
    EXPECT_EQ(r.steps.size(), 2u);
}

// Once slow motion has put game time behind real time, a scaled wait still counts game time.
TEST_F(EngineTest, ScaledWaitBegunAfterSlowMotionCountsGameTime) {
    engine().time().set_time_scale(0.5);
    run_frames(120);  // 2 s of real time, 1 s of game time
    auto& r = make().add<Runner>();
    r.start_routine(r.wait_scaled(0.5));
    run_frames(59);
    EXPECT_EQ(r.steps.size(), 1u);
    run_frames(1);
    ASSERT_EQ(r.steps.size(), 2u);
    // The wait began at game time 1.0 and ends at 1.5. Counted from real time, which stood at 2 s,
    // it would have ended elsewhere.
    EXPECT_NEAR(r.resumed_at, 1.5, 1e-6);
}

TEST_F(EngineTest, NextFrameResumesOncePerFrame) {
    auto& r = make().add<Runner>();
    r.start_routine(r.frames(3));
    // frames() waits before it records, so starting it leaves no step behind.
    EXPECT_TRUE(r.steps.empty());
    run_frames(1);
    EXPECT_EQ(r.steps.size(), 1u);
    // Five more frames with two steps left to take: the routine ends at three steps and drops out
    // of the engine's count.
    run_frames(5);
    EXPECT_EQ(r.steps.size(), 3u);
    EXPECT_EQ(engine().routine_count(), 0u);
}

TEST_F(EngineTest, AwaitingARoutineRunsItInside) {
    auto& r = make().add<Runner>();
    r.start_routine(r.outer());
    EXPECT_EQ(r.steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    run_seconds(1.05);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

TEST_F(EngineTest, RoutinesEndOnDeactivationButNotOnDisabling) {
    auto& o = make();
    auto& r = o.add<Runner>();
    r.start_routine(r.frames(100));
    // Disabling the component leaves its routines running, so the two frames still add two steps.
    // Deactivating the object is what ends them.
    r.set_enabled(false);
    run_frames(2);
    EXPECT_EQ(r.steps.size(), 2u);
    o.set_active(false);
    // Switching the object on again does not revive the routine, so the count stays at 2.
    o.set_active(true);
    run_frames(2);
    EXPECT_EQ(r.steps.size(), 2u);
    EXPECT_EQ(r.running_routines(), 0);
}

TEST_F(EngineTest, RoutineThatDeactivatesItsOwnObjectEndsAfterThatStep) {
    auto& r = make().add<Runner>();
    r.start_routine(r.deactivates_self());
    run_frames(3);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"after-deactivate"}));
    EXPECT_EQ(engine().routine_count(), 0u);
}

TEST_F(EngineTest, StartingARoutineOnAnInactiveObjectFails) {
    // Declared outside the scope because the checks below run after it has closed.
    SceneObject* o = nullptr;
    Runner*      r = nullptr;
    {
        Engine::BuildScope scope(engine());
        o = &make();
        r = &o->add<Runner>();
        o->set_active(false);
    }
    EXPECT_FALSE(r->start_routine(r->wait_scaled(1)));
    // wait_scaled records "begin" before its first wait, so an empty list shows that neither
    // calling it nor the refused start ran its body.
    EXPECT_TRUE(r->steps.empty());
    EXPECT_TRUE(logged("not active", LogLevel::error));
}

TEST_F(EngineTest, StopRoutineByNameAndAll) {
    auto& r = make().add<Runner>();
    r.start_routine(r.frames(100), "a");
    r.start_routine(r.frames(100), "b");
    r.stop_routine("a");
    // Both routines write to the same list. With "a" stopped, one frame adds one step instead of
    // two.
    run_frames(1);
    EXPECT_EQ(r.steps.size(), 1u);
    r.stop_all_routines();
    run_frames(1);
    EXPECT_EQ(r.steps.size(), 1u);
}

TEST_F(EngineTest, ThrowingRoutineEndsAndIsLogged) {
    auto& r = make().add<Runner>();
    r.start_routine(r.throws_after_wait(), "bad");
    // The first frame resumes the routine and it throws. The exception does not come out of
    // run_frames: it ends up in the log, and the routine is no longer counted as running.
    run_frames(2);
    EXPECT_TRUE(logged("routine failed", LogLevel::error));
    EXPECT_EQ(r.running_routines(), 0);
}

TEST_F(EngineTest, DestroyEndsRoutines) {
    auto& o = make();
    auto& r = o.add<Runner>();
    r.start_routine(r.frames(100));
    engine().destroy(o);
    run_frames(3);
    // Asks the engine for its count, because r belongs to the destroyed object and must not be
    // read here.
    EXPECT_EQ(engine().routine_count(), 0u);
}

TEST_F(EngineTest, RepeatingTimerFiresAtItsTimesInScaledTime) {
    auto& o     = make();
    auto& r     = o.add<Runner>();
    int   fired = 0;
    // The first number is the delay to the first firing, the second the period after it, so
    // firings fall at 1, 3 and 5 s.
    r.repeat([&] { ++fired; }, 1.0, 2.0);
    run_frames(59);
    EXPECT_EQ(fired, 0);
    run_frames(1);
    EXPECT_EQ(fired, 1);
    // Takes the clock from 1 s to 5 s, which covers the firings at 3 and 5.
    run_seconds(4.0);
    EXPECT_EQ(fired, 3);
    engine().destroy(o);
    // These four seconds would hold the firings at 7 and 9 if the timer outlived its object.
    run_seconds(4.0);
    EXPECT_EQ(fired, 3);
}

namespace {

// Starts a next-frame wait from its per-frame step, in the frame it is told to.
class HookStarter : public Component {
public:
    unsigned long long start_in = 2;
    unsigned long long resumed_in = 0;
    void on_update() override {
        // Tests for equality, so the wait is started in one frame and not again in later ones.
        if (engine().time().frame_count() == start_in) start_routine(wait_one_frame());
    }
    Routine wait_one_frame() {
        co_await next_frame();
        resumed_in = Engine::current().time().frame_count();
    }
};

}  // namespace

TEST_F(EngineTest, NextFrameWaitBegunInAPerFrameStepResumesInTheNextFrame) {
    auto& s = make().add<HookStarter>();
    // The wait begins inside frame 2's update. It must not be served later in that same frame, so
    // resumed_in stays 0 here and reads 3 after the next.
    run_frames(2);
    EXPECT_EQ(s.resumed_in, 0u) << "resumed in the frame that began the wait";
    run_frames(1);
    EXPECT_EQ(s.resumed_in, 3u);
}

TEST_F(EngineTest, TimerWithNoPeriodFiresOnce) {
    auto& r     = make().add<Runner>();
    int   fired = 0;
    r.repeat([&] { ++fired; }, 0.5, 0);
    run_seconds(0.4);
    EXPECT_EQ(fired, 0);
    // Brings the total to 3.4 s, long enough for a second firing to show if a period of 0 were
    // taken as a real one.
    run_seconds(3);
    EXPECT_EQ(fired, 1);
}
