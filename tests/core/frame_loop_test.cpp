// The frame loop: the order of one frame's steps, the update order, the fixed physics steps, the
// frame systems and quit.
#include <string>
#include <vector>

#include "tests/support/fixture.h"

using testing_support::EngineTest;
using namespace engine;

using Journal = std::shared_ptr<std::vector<std::string>>;

namespace {

// Notes its per-frame hooks, one routine step a frame and a repeating timer in the journal.
class Stepper : public Component {
public:
    explicit Stepper(Journal journal) : journal_(std::move(journal)) {}
    void on_start() override {
        note("start");
        start_routine(each_frame());
        repeat([this] { note("timer"); }, 0, Time::kFixedStep);
    }
    void on_physics_step() override { note("physics"); }
    void on_update() override { note("update"); }
    void on_late_update() override { note("late"); }

private:
    Routine each_frame() {
        for (;;) {
            co_await next_frame();
            note("routine");
        }
    }
    void note(const char* step) { journal_->push_back(step); }
    Journal journal_;
};

// A frame system that notes its steps; `leave_on_input` removes it from the loop inside its step.
class StepSystem : public FrameSystem {
public:
    StepSystem(Engine& e, Journal journal, std::string label) : engine_(e), journal_(std::move(journal)), label_(std::move(label)) {}
    void fixed_step(double) override { note("fixed"); }
    void input_step() override {
        note("input");
        if (leave_on_input) engine_.remove_system(*this);
    }
    void draw() override { note("draw"); }
    void end_of_frame() override { note("end"); }
    bool leave_on_input = false;

private:
    void note(const char* step) { journal_->push_back(label_ + step); }
    Engine&     engine_;
    Journal     journal_;
    std::string label_;
};

// Counts its updates and quits once it has run `quit_at` times.
class Quitter : public Component {
public:
    int  updates = 0;
    int  quit_at = 3;
    void on_update() override {
        if (++updates == quit_at) engine().frames().quit();
    }
};

}  // namespace

class FrameLoopTest : public EngineTest {
protected:
    Journal                   jp = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& j  = *jp;
};

TEST_F(FrameLoopTest, OneFrameRunsItsStepsInOrder) {
    // Frames of one fixed step each, so that every frame has one physics step and one timer fire.
    restart([](EngineConfig& c) { c.frame_time = Time::kFixedStep; });
    StepSystem system(engine(), jp, "");
    engine().add_system(system);
    make().add<Stepper>(jp);
    engine().main_queue().post([this] { j.push_back("queue"); });
    run_frames(1);
    // The routine starts in on_start and waits for the next frame; the timer is due at once.
    EXPECT_EQ(j, (std::vector<std::string>{"queue", "start", "physics", "fixed", "input", "update", "timer", "late", "end"}));
    j.clear();
    run_frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"physics", "fixed", "input", "update", "routine", "timer", "late", "end"}));
    engine().remove_system(system);
}

TEST_F(FrameLoopTest, DrawingRunsOnlyInWindowedPlay) {
    for (bool headless : {true, false}) {
        restart([headless](EngineConfig& c) { c.headless = headless; });
        j.clear();
        StepSystem system(engine(), jp, "");
        engine().add_system(system);
        run_frames(2);
        EXPECT_EQ(std::count(j.begin(), j.end(), "draw"), headless ? 0 : 2) << "headless " << headless;
        engine().remove_system(system);
    }
}

TEST_F(FrameLoopTest, ASystemRemovedInItsStepFinishesTheFrameWithoutItOthersGoOn) {
    StepSystem leaving(engine(), jp, "a."), staying(engine(), jp, "b.");
    leaving.leave_on_input = true;
    engine().add_system(leaving);
    engine().add_system(staying);
    run_frames(2);
    // The first frame of 1/60 s has no fixed step of 0.02 s due; the second has one.
    EXPECT_EQ(j, (std::vector<std::string>{"a.input", "b.input", "b.end", "b.fixed", "b.input", "b.end"}));
    engine().remove_system(staying);
}

TEST_F(FrameLoopTest, UpdatesRunInCreationOrderEvenAfterReenabling) {
    class Named : public Component {
    public:
        Named(Journal journal, std::string name) : journal_(std::move(journal)), name_(std::move(name)) {}
        void on_update() override { journal_->push_back(name_); }

    private:
        Journal     journal_;
        std::string name_;
    };
    auto& a = make("a").add<Named>(jp, "a");
    make("b").add<Named>(jp, "b");
    run_frames(1);
    a.set_enabled(false);
    a.set_enabled(true);
    run_frames(1);
    j.clear();
    run_frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"a", "b"}));
}

TEST_F(FrameLoopTest, PhysicsStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    make().add<Stepper>(jp);
    run_seconds(1.0);
    EXPECT_NEAR(double(std::count(j.begin(), j.end(), "physics")), 50.0, 1.0);
    j.clear();
    engine().time().set_time_scale(0);
    run_frames(30);
    EXPECT_EQ(std::count(j.begin(), j.end(), "physics"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "update"), 30);
}

TEST_F(FrameLoopTest, PhysicsCatchUpIsCappedAndTheBacklogDropped) {
    make().add<Stepper>(jp);
    run_frames(1);
    auto steps_in_next_frame = [&] {
        j.clear();
        run_frames(1);
        return std::count(j.begin(), j.end(), "physics");
    };
    // At 100 times speed one frame of 1/60 s is 1.67 s of game time: 83 steps were due.
    engine().time().set_time_scale(100);
    EXPECT_EQ(steps_in_next_frame(), 50);
    engine().time().set_time_scale(1);
    EXPECT_LE(steps_in_next_frame(), 1) << "the steps beyond the cap are not made up later";
}

// Physics code integrates with delta_time(): inside a physics step that is the fixed step, not
// the frame's length (60 frames per second here, 50 steps).
TEST_F(EngineTest, DeltaTimeInsideAPhysicsStepIsTheFixedStep) {
    struct Integrator : Component {
        std::vector<double> seen;
        void on_physics_step() override { seen.push_back(delta_time()); }
    };
    auto& body = make().add<Integrator>();
    run_seconds(0.5);
    ASSERT_FALSE(body.seen.empty());
    for (double dt : body.seen) EXPECT_DOUBLE_EQ(dt, Time::kFixedStep);
    EXPECT_DOUBLE_EQ(engine().time().delta_time(), 1.0 / 60) << "outside the step the frame's length again";
}

TEST_F(EngineTest, RunSecondsOnAStoppedClockGivesUpWithAWarning) {
    engine().time().set_time_scale(0);
    const auto before = engine().time().frame_count();
    run_seconds(1);
    // 60 frames at full speed, four times over, and ten more.
    EXPECT_EQ(engine().time().frame_count() - before, 250u);
    EXPECT_TRUE(logged("did not reach the end after 250 frames", LogLevel::warning));
}

TEST_F(EngineTest, NoFrameRunsAfterQuit) {
    auto& q = make().add<Quitter>();
    run_frames(10);
    EXPECT_EQ(q.updates, 3);
    run_seconds(1);
    engine().run_real_seconds(1);
    EXPECT_EQ(q.updates, 3);
}

TEST_F(EngineTest, AThrowingQuitHandlerStopsNoOther) {
    int flushes = 0;
    engine().on_quit([] { throw std::runtime_error("handler failed"); });
    engine().on_quit([&] { ++flushes; });
    engine().quit();
    EXPECT_EQ(flushes, 1);
    EXPECT_TRUE(logged("Exception in quit: handler failed", LogLevel::error));
}
