// The lifecycle and frame order of components.
#include <string>
#include <vector>

#include "tests/support/fixture.h"
#include "tests/support/hook_recorder.h"

using testing_support::EngineTest;
using namespace engine;

namespace {

using Recorder = testing_support::HookRecorder;

// Throws on every update. The test adds it to an object before a Counter, so an exception that got
// out of the hook would show up as missed updates there.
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
    // Recorders are handed this shared pointer and the tests read through j. Since j refers to the
    // vector itself, j.clear() empties the one journal both sides use. jp has to stay declared
    // before j, whose initializer dereferences it, and must not be pointed at another vector
    // later.
    std::shared_ptr<std::vector<std::string>> jp = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>&                 j  = *jp;
};

// Outside a build scope add() runs create and enable at once, while start waits for the next
// frame.
TEST_F(LifecycleTest, CreationRunsCreateEnableThenStartNextFrameBeforeUpdate) {
    auto& o = make();
    o.add<Recorder>(jp);
    EXPECT_EQ(j, (std::vector<std::string>{"r:create", "r:enable"}));
    j.clear();
    run_frames(1);
    // Stops the test here if the journal is too short, because j[0] and j.back() on an empty
    // vector are undefined.
    ASSERT_GE(j.size(), 3u);
    EXPECT_EQ(j[0], "r:start");
    // Counted rather than compared as a whole list, so a physics step that falls into the frame
    // does not matter.
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:update"), 1);
    EXPECT_EQ(j.back(), "r:late");
    j.clear();
    run_frames(1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:start"), 0);
}

TEST_F(LifecycleTest, EachComponentGetsCreateThenEnableBeforeTheNext) {
    {
        // While the scope is open no hook runs; its end runs them component by component. So b's
        // create already finds a enabled, instead of all creates coming before all enables.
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
    // Lets the parent live through a frame first, so the build below adds to an object already in
    // play.
    run_frames(1);
    {
        Engine::BuildScope scope(engine());
        parent.add_child("child").add<Recorder>(jp, "c");
        parent.add<Recorder>(jp, "p");
        EXPECT_TRUE(j.empty());
    }
    // The child's component comes first because it was added first: the order is that of adding,
    // not parent before child.
    EXPECT_EQ(j, (std::vector<std::string>{"c:create", "c:enable", "p:create", "p:enable"}));
    run_frames(1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "c:start"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "c:create"), 1);
}

TEST_F(LifecycleTest, InactiveObjectGetsNoHooksUntilActivated) {
    SceneObject* o = nullptr;
    {
        // The scope gives the test time to switch the object off before its component could get
        // any hook.
        Engine::BuildScope scope(engine());
        o = &make();
        o->set_active(false);
        o->add<Recorder>(jp);
    }
    run_frames(2);
    EXPECT_TRUE(j.empty());
    o->set_active(true);
    // Activation runs the held back create and enable inside the call, with no frame in between.
    EXPECT_EQ(j, (std::vector<std::string>{"r:create", "r:enable"}));
}

TEST_F(LifecycleTest, DeactivationAndReactivationNeverRepeatCreateOrStart) {
    auto& o = make();
    o.add<Recorder>(jp);
    run_frames(1);
    // Drops the first create, enable and start, so the zero counts below mean that none was
    // repeated.
    j.clear();
    o.set_active(false);
    o.set_active(true);
    run_frames(1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:create"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:start"), 0);
    EXPECT_EQ(j[0], "r:disable");
    EXPECT_EQ(j[1], "r:enable");
}

// Unlike an inactive object, which holds back create as well, a disabled component on an active
// object is still created when the build ends.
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
    // j[0] is still the create from the build, so the late enable and start follow at 1 and 2.
    EXPECT_EQ(j[1], "r:enable");
    EXPECT_EQ(j[2], "r:start");
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildren) {
    auto& parent = make("parent");
    parent.add_child("child").add<Recorder>(jp);
    j.clear();
    parent.set_active(false);
    EXPECT_EQ(j, (std::vector<std::string>{"r:disable"}));
    // The child keeps its own flag; only the answer that takes its parents into account turns
    // false.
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
    // Whether a frame has a physics step depends on the clock. With frames of 1/60 s and steps of
    // 0.02 s the first frame has none due and the second, at 0.033 s, has one. The hook is taken
    // out so that the list holds either way.
    std::erase(j, "r:physics");
    // The doomed component still gets its full last frame, and disable comes before destroy.
    EXPECT_EQ(j, (std::vector<std::string>{"r:update", "r:late", "r:disable", "r:destroy"}));
    // Using a reference to a destroyed component throws instead of reaching freed memory.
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

// A held search answers as a fresh get<T>() would, through every change of what the object holds.
TEST_F(EngineTest, HeldComponentFollowsTheObjectsComponents) {
    auto&                   o = make("o");
    auto&                   other = make("other");
    HeldComponent<Counter>  held;
    EXPECT_EQ(held.on(o), nullptr);             // an empty answer is kept...
    Counter& first = o.add<Counter>();
    EXPECT_EQ(held.on(o), &first);              // ...until a component joins
    o.add<Counter>();
    EXPECT_EQ(held.on(o), &first);              // the first stays the first
    Counter& elsewhere = other.add<Counter>();
    EXPECT_EQ(held.on(other), &elsewhere);      // another object is searched anew
    // Leaves the holder on o with first as its answer, the very component destroyed next.
    EXPECT_EQ(held.on(o), &first);
    engine().destroy(first);
    run_frames(1);
    EXPECT_EQ(held.on(o), o.get<Counter>());    // the one being torn down is not kept
    // Without this the line above would also pass if both searches wrongly found nothing; the
    // second Counter must take over.
    EXPECT_NE(held.on(o), nullptr);
    // Taken before the destroy, because the plain reference other must not be used once the frame
    // has ended.
    Ref<SceneObject> gone(other);
    engine().destroy(other);
    run_frames(1);
    EXPECT_EQ(held.on(gone), nullptr);
}

TEST_F(EngineTest, ExceptionInOneHookLeavesOthersRunning) {
    auto& o = make();
    o.add<Thrower>();
    auto& c = o.add<Counter>();
    run_frames(3);
    // One update for each of the three frames, although the Thrower ahead of it threw in all of
    // them.
    EXPECT_EQ(c.updates, 3);
    EXPECT_TRUE(logged("boom", LogLevel::error));
    EXPECT_TRUE(logged("on_update", LogLevel::error));
}

TEST_F(LifecycleTest, InstantiateCreatesAndEnablesBeforeReturning) {
    Engine::Template tmpl = [&](SceneObject& root) {
        root.name = "car";
        root.add<Recorder>(jp);
        root.add_child("wheel");
    };
    auto& car = engine().instantiate(tmpl, {1, 2, 3}, identity_rotation());
    // Checked before any frame runs: the caller gets an object already created and enabled, with
    // only start outstanding.
    EXPECT_EQ(j, (std::vector<std::string>{"r:create", "r:enable"}));
    EXPECT_EQ(car.child_count(), 1u);
    EXPECT_EQ(car.transform.position(), Vec3(1, 2, 3));
}

TEST_F(LifecycleTest, ComponentDeactivatedBeforeItsFirstFrameStartsOnlyWhenBackOn) {
    auto& o = make();
    o.add<Recorder>(jp);
    // Create and enable have already run here but start has not, so the start still due must wait
    // while the object is off.
    o.set_active(false);
    run_frames(2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:start"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:update"), 0);
    o.set_active(true);
    // Two frames, so that a start repeated in the second one would be counted.
    run_frames(2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:start"), 1);
}
