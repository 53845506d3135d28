// The lifecycle and frame order of components.
#include <string>
#include <vector>

#include "tests/support/fixture.h"
#include "tests/support/hook_recorder.h"

using testing_support::EngineTest;
using namespace engine;

namespace {

using Recorder = testing_support::HookRecorder;

class Thrower : public Component {
public:
    void on_update() override { throw std::runtime_error("boom"); }
};

class Counter : public Component {
public:
    int  updates = 0;
    void on_update() override { ++updates; }
};

}  // namespace

// Outside the anonymous namespace: the test classes derived from it are not in it.
class LifecycleTest : public EngineTest {
protected:
    std::shared_ptr<std::vector<std::string>> jp = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>&                 j  = *jp;
};

TEST_F(LifecycleTest, CreationRunsCreateEnableThenStartNextFrameBeforeUpdate) {
    auto& o = make();
    o.add<Recorder>(jp);
    EXPECT_EQ(j, (std::vector<std::string>{"r:create", "r:enable"}));
    j.clear();
    run_frames(1);
    ASSERT_GE(j.size(), 3u);
    EXPECT_EQ(j[0], "r:start");
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:update"), 1);
    EXPECT_EQ(j.back(), "r:late");
    j.clear();
    run_frames(1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:start"), 0);
}

TEST_F(LifecycleTest, EachComponentGetsCreateThenEnableBeforeTheNext) {
    {
        Engine::BuildScope scope(engine());
        auto& o = make();
        o.add<Recorder>(jp, "a");
        o.add<Recorder>(jp, "b");
        o.add_child("child").add<Recorder>(jp, "c");
        EXPECT_TRUE(j.empty());
    }
    EXPECT_EQ(j, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable", "c:create", "c:enable"}));
}

TEST_F(LifecycleTest, ComponentsBuiltBelowAnExistingObjectStartWhenTheBuildEnds) {
    auto& parent = make("parent");
    run_frames(1);
    {
        Engine::BuildScope scope(engine());
        parent.add_child("child").add<Recorder>(jp, "c");
        parent.add<Recorder>(jp, "p");
        EXPECT_TRUE(j.empty());
    }
    EXPECT_EQ(j, (std::vector<std::string>{"c:create", "c:enable", "p:create", "p:enable"}));
    run_frames(1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "c:start"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "c:create"), 1);
}

TEST_F(LifecycleTest, InactiveObjectGetsNoHooksUntilActivated) {
    SceneObject* o = nullptr;
    {
        Engine::BuildScope scope(engine());
        o = &make();
        o->set_active(false);
        o->add<Recorder>(jp);
    }
    run_frames(2);
    EXPECT_TRUE(j.empty());
    o->set_active(true);
    EXPECT_EQ(j, (std::vector<std::string>{"r:create", "r:enable"}));
}

TEST_F(LifecycleTest, DeactivationAndReactivationNeverRepeatCreateOrStart) {
    auto& o = make();
    o.add<Recorder>(jp);
    run_frames(1);
    j.clear();
    o.set_active(false);
    o.set_active(true);
    run_frames(1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:create"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:start"), 0);
    EXPECT_EQ(j[0], "r:disable");
    EXPECT_EQ(j[1], "r:enable");
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledOrUpdated) {
    Recorder* r = nullptr;
    {
        Engine::BuildScope scope(engine());
        r = &make().add<Recorder>(jp);
        r->set_enabled(false);
    }
    run_frames(2);
    EXPECT_EQ(j, (std::vector<std::string>{"r:create"}));
    r->set_enabled(true);
    run_frames(1);
    EXPECT_EQ(j[1], "r:enable");
    EXPECT_EQ(j[2], "r:start");
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildren) {
    auto& parent = make("parent");
    parent.add_child("child").add<Recorder>(jp);
    j.clear();
    parent.set_active(false);
    EXPECT_EQ(j, (std::vector<std::string>{"r:disable"}));
    EXPECT_FALSE(parent.child(0).active_in_hierarchy());
    EXPECT_TRUE(parent.child(0).active_self());
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto&            o = make();
    Ref<SceneObject> ref(o);
    Ref<Recorder>    rec(o.add<Recorder>(jp));
    auto&            child = o.add_child("child");
    Ref<SceneObject> child_ref(child);
    run_frames(1);
    j.clear();
    engine().destroy(o);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    run_frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rec);
    EXPECT_FALSE(child_ref);
    std::erase(j, "r:physics");
    EXPECT_EQ(j, (std::vector<std::string>{"r:update", "r:late", "r:disable", "r:destroy"}));
    EXPECT_THROW((void)rec->enabled(), MissingReference);
}

TEST_F(EngineTest, DestroyingAComponentKeepsTheObject) {
    auto&          o = make();
    Ref<Counter>   c(o.add<Counter>());
    engine().destroy(*c);
    run_frames(1);
    EXPECT_FALSE(c);
    EXPECT_EQ(o.get<Counter>(), nullptr);
    EXPECT_TRUE(o.alive());
}

TEST_F(EngineTest, ExceptionInOneHookLeavesOthersRunning) {
    auto& o = make();
    o.add<Thrower>();
    auto& c = o.add<Counter>();
    run_frames(3);
    EXPECT_EQ(c.updates, 3);
    EXPECT_TRUE(logged("boom", LogLevel::error));
    EXPECT_TRUE(logged("on_update", LogLevel::error));
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrderEvenAfterReenabling) {
    auto& a = make("a").add<Recorder>(jp, "a");
    make("b").add<Recorder>(jp, "b");
    run_frames(1);
    a.set_enabled(false);
    a.set_enabled(true);
    run_frames(1);
    j.clear();
    run_frames(1);
    std::vector<std::string> updates;
    for (auto& s : j)
        if (s.ends_with(":update")) updates.push_back(s);
    EXPECT_EQ(updates, (std::vector<std::string>{"a:update", "b:update"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    make().add<Recorder>(jp);
    run_seconds(1.0);
    auto physics = std::count(j.begin(), j.end(), "r:physics");
    EXPECT_NEAR(double(physics), 50.0, 1.0);
    j.clear();
    engine().time().set_time_scale(0);
    run_frames(30);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:physics"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:update"), 30);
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

TEST_F(EngineTest, RefsReadEmptyAfterSceneLoad) {
    engine().set_build_list({{0, "first", [](Scene& s) { s.create("a"); }}, {1, "second", [](Scene& s) { s.create("b"); }}});
    engine().load_scene("first");
    run_frames(1);
    Ref<SceneObject> a(engine().find_object("a"));
    ASSERT_TRUE(a);
    auto& kept = engine().create_object("kept");
    engine().keep_across_loads(kept);
    engine().load_scene(1);
    run_frames(1);
    EXPECT_FALSE(a);
    EXPECT_NE(engine().find_object("b"), nullptr);
    EXPECT_NE(engine().find_object("kept"), nullptr);
    EXPECT_EQ(engine().active_scene()->name(), "second");
    EXPECT_EQ(engine().active_scene()->build_index(), 1);
}

TEST_F(EngineTest, KeepAcrossLoadsRefusesChildObjects) {
    auto& root = make("root");
    auto& child = root.add_child("child");
    engine().keep_across_loads(child);
    EXPECT_TRUE(logged("not a root object", LogLevel::warning));
}

TEST_F(EngineTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    engine().set_build_list({{0, "menu", [](Scene& s) { s.create("menu"); }}, {1, "city", [](Scene& s) { s.create("city"); }}});
    engine().load_scene(0);
    run_frames(1);
    auto load = engine().load_scene_in_background("city");
    load->allow_activation = false;
    EXPECT_EQ(load->progress(), 0.0f);
    run_frames(10);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->done());
    EXPECT_NE(engine().find_object("menu"), nullptr);
    load->allow_activation = true;
    run_frames(1);
    EXPECT_TRUE(load->done());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine().find_object("menu"), nullptr);
    EXPECT_NE(engine().find_object("city"), nullptr);
}

TEST_F(EngineTest, BackgroundLoadTakesAtLeastOneFrame) {
    engine().set_build_list({{0, "city", [](Scene& s) { s.create("city"); }}});
    auto load = engine().load_scene_in_background("city");
    EXPECT_FALSE(load->done());
    EXPECT_EQ(engine().find_object("city"), nullptr);
    run_frames(3);
    EXPECT_TRUE(load->done());
}

TEST_F(EngineTest, UnknownSceneIsAnError) {
    EXPECT_FALSE(engine().load_scene("nowhere"));
    EXPECT_TRUE(logged("nowhere", LogLevel::error));
    auto load = engine().load_scene_in_background("nowhere");
    run_frames(3);
    EXPECT_FALSE(load->done());
}

TEST_F(LifecycleTest, InstantiateCreatesAndEnablesBeforeReturning) {
    Engine::Template tmpl = [&](SceneObject& root) {
        root.name = "car";
        root.add<Recorder>(jp);
        root.add_child("wheel");
    };
    auto& car = engine().instantiate(tmpl, {1, 2, 3}, identity_rotation());
    EXPECT_EQ(j, (std::vector<std::string>{"r:create", "r:enable"}));
    EXPECT_EQ(car.child_count(), 1u);
    EXPECT_EQ(car.transform.position(), Vec3(1, 2, 3));
}

TEST_F(EngineTest, FindFirstPrefersLoadedScenesAndKeptObjects) {
    auto& o = make("x");
    auto& c = o.add<Counter>();
    EXPECT_EQ(engine().find_first<Counter>(), &c);
    EXPECT_EQ(engine().find_first<Thrower>(), nullptr);
}

TEST_F(LifecycleTest, ComponentDeactivatedBeforeItsFirstFrameStartsOnlyWhenBackOn) {
    auto& o = make();
    o.add<Recorder>(jp);
    o.set_active(false);
    run_frames(2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:start"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:update"), 0);
    o.set_active(true);
    run_frames(2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:start"), 1);
}

// Calls quit in its per-frame step once it has run `quit_at` times.
class Quitter : public Component {
public:
    int  updates = 0;
    int  quit_at = 3;
    void on_update() override {
        if (++updates == quit_at) engine().quit();
    }
};

TEST_F(EngineTest, NoFrameRunsAfterQuit) {
    auto& q = make().add<Quitter>();
    run_frames(10);
    EXPECT_EQ(q.updates, 3);
    run_seconds(1);
    engine().run_real_seconds(1);
    EXPECT_EQ(q.updates, 3);
}

TEST_F(LifecycleTest, PhysicsCatchUpIsCappedAndTheBacklogDropped) {
    auto& o = make();
    o.add<Recorder>(jp);
    run_frames(1);
    auto steps_in_next_frame = [&] {
        j.clear();
        run_frames(1);
        return std::count(j.begin(), j.end(), "r:physics");
    };
    // At 100 times speed one frame of 1/60 s is 1.67 s of game time: 83 steps were due.
    engine().time().set_time_scale(100);
    EXPECT_EQ(steps_in_next_frame(), 50);
    engine().time().set_time_scale(1);
    EXPECT_LE(steps_in_next_frame(), 1) << "the steps beyond the cap are not made up later";
}
