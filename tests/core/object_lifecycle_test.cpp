// The object lifecycle: stages, the per-frame hook mask, and changes made inside hook walks.
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/fixture.h"
#include "tests/support/hook_recorder.h"

using testing_support::EngineTest;
using namespace engine;

namespace {

using Journal = testing_support::HookJournal;

// The journal in one line, without the late and physics steps.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines)
        if (!line.ends_with(":late") && !line.ends_with(":physics")) out += (out.empty() ? "" : " ") + line;
    return out;
}

using Recorder = testing_support::HookRecorder;

// A recorder that makes one change the first time it receives one hook.
class Actor : public Recorder {
public:
    Actor(Journal journal, std::string label, std::string hook, std::function<void()> change)
        : Recorder(std::move(journal), std::move(label)), hook_(std::move(hook)), change_(std::move(change)) {}

private:
    void note(const char* hook) override {
        Recorder::note(hook);
        if (change_ && hook_ == hook) std::exchange(change_, nullptr)();
    }
    std::string           hook_;
    std::function<void()> change_;
};

}  // namespace

// Fixtures outside the anonymous namespace: the test classes derived from them are not in it.
class ObjectLifecycleTest : public EngineTest {
protected:
    Journal                   jp = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& j  = *jp;
};

// --- the table: {add component, add child, deactivate, destroy} made inside each hook walk.
//
// The fixture: object o with components a (the actor) and b, and a child c with component c, built
// in one scope. "#1" and "#2" mark the two frames run; "#off" marks the test disabling a after the
// first frame (the disable walk). The rule: the hooks a change calls for run when the walk ends, so
// a new component or child is created and enabled after every hook of the walk that made it; it
// starts in the next frame's start step and is updated from then on. A deactivation takes the
// components out of the per-frame lists at once (the walk calls them no more) and disables them
// when the walk ends. A destroy waits for the end of the frame: every component below is disabled,
// the child's components destroyed, then the object's.
struct WalkCase {
    const char* name;
    const char* hook;
    const char* change;
    const char* journal;
};
class ChangesInsideWalks : public ObjectLifecycleTest, public testing::WithParamInterface<WalkCase> {};

namespace {

const WalkCase kWalkCases[] = {
    {"create_add_component", "create", "add component",
     "a:create a:enable b:create b:enable c:create c:enable n:create n:enable"
     " #1 a:start b:start c:start n:start a:update b:update c:update n:update #2 a:update b:update c:update n:update"},
    {"create_add_child", "create", "add child",
     "a:create a:enable b:create b:enable c:create c:enable k:create k:enable"
     " #1 a:start b:start c:start k:start a:update b:update c:update k:update #2 a:update b:update c:update k:update"},
    {"create_deactivate", "create", "deactivate", "a:create #1 #2"},
    {"create_destroy", "create", "destroy",
     "a:create a:enable b:create b:enable c:create c:enable #1 a:start b:start c:start a:update b:update c:update"
     " a:disable b:disable c:disable c:destroy a:destroy b:destroy #2"},

    {"enable_add_component", "enable", "add component",
     "a:create a:enable b:create b:enable c:create c:enable n:create n:enable"
     " #1 a:start b:start c:start n:start a:update b:update c:update n:update #2 a:update b:update c:update n:update"},
    {"enable_add_child", "enable", "add child",
     "a:create a:enable b:create b:enable c:create c:enable k:create k:enable"
     " #1 a:start b:start c:start k:start a:update b:update c:update k:update #2 a:update b:update c:update k:update"},
    {"enable_deactivate", "enable", "deactivate", "a:create a:enable a:disable #1 #2"},
    {"enable_destroy", "enable", "destroy",
     "a:create a:enable b:create b:enable c:create c:enable #1 a:start b:start c:start a:update b:update c:update"
     " a:disable b:disable c:disable c:destroy a:destroy b:destroy #2"},

    {"start_add_component", "start", "add component",
     "a:create a:enable b:create b:enable c:create c:enable #1 a:start b:start c:start n:create n:enable"
     " a:update b:update c:update #2 n:start a:update b:update c:update n:update"},
    {"start_add_child", "start", "add child",
     "a:create a:enable b:create b:enable c:create c:enable #1 a:start b:start c:start k:create k:enable"
     " a:update b:update c:update #2 k:start a:update b:update c:update k:update"},
    {"start_deactivate", "start", "deactivate",
     "a:create a:enable b:create b:enable c:create c:enable #1 a:start a:disable b:disable c:disable #2"},
    {"start_destroy", "start", "destroy",
     "a:create a:enable b:create b:enable c:create c:enable #1 a:start b:start c:start a:update b:update c:update"
     " a:disable b:disable c:disable c:destroy a:destroy b:destroy #2"},

    {"update_add_component", "update", "add component",
     "a:create a:enable b:create b:enable c:create c:enable #1 a:start b:start c:start a:update b:update c:update"
     " n:create n:enable #2 n:start a:update b:update c:update n:update"},
    {"update_add_child", "update", "add child",
     "a:create a:enable b:create b:enable c:create c:enable #1 a:start b:start c:start a:update b:update c:update"
     " k:create k:enable #2 k:start a:update b:update c:update k:update"},
    {"update_deactivate", "update", "deactivate",
     "a:create a:enable b:create b:enable c:create c:enable #1 a:start b:start c:start a:update"
     " a:disable b:disable c:disable #2"},
    {"update_destroy", "update", "destroy",
     "a:create a:enable b:create b:enable c:create c:enable #1 a:start b:start c:start a:update b:update c:update"
     " a:disable b:disable c:disable c:destroy a:destroy b:destroy #2"},

    {"disable_add_component", "disable", "add component",
     "a:create a:enable b:create b:enable c:create c:enable #1 a:start b:start c:start a:update b:update c:update"
     " #off a:disable n:create n:enable #2 n:start b:update c:update n:update"},
    {"disable_add_child", "disable", "add child",
     "a:create a:enable b:create b:enable c:create c:enable #1 a:start b:start c:start a:update b:update c:update"
     " #off a:disable k:create k:enable #2 k:start b:update c:update k:update"},
    {"disable_deactivate", "disable", "deactivate",
     "a:create a:enable b:create b:enable c:create c:enable #1 a:start b:start c:start a:update b:update c:update"
     " #off a:disable b:disable c:disable #2"},
    {"disable_destroy", "disable", "destroy",
     "a:create a:enable b:create b:enable c:create c:enable #1 a:start b:start c:start a:update b:update c:update"
     " #off a:disable #2 b:update c:update b:disable c:disable c:destroy a:destroy b:destroy"},
};

}  // namespace

TEST_P(ChangesInsideWalks, RunTheirHooksWhenTheWalkEnds) {
    const WalkCase&       row = GetParam();
    SceneObject&          o   = make("o");
    std::function<void()> change;
    const std::string     what = row.change;
    if (what == "add component") change = [&] { o.add<Recorder>(jp, "n"); };
    if (what == "add child") change = [&] { o.add_child("k").add<Recorder>(jp, "k"); };
    if (what == "deactivate") change = [&] { o.set_active(false); };
    if (what == "destroy") change = [&] { engine().destroy(o); };
    ASSERT_TRUE(change) << what;

    Actor* a = nullptr;
    {
        Engine::BuildScope scope(engine());
        a = &o.add<Actor>(jp, "a", row.hook, change);
        o.add<Recorder>(jp, "b");
        o.add_child("c").add<Recorder>(jp, "c");
    }
    j.push_back("#1");
    run_frames(1);
    if (std::string(row.hook) == "disable") {
        j.push_back("#off");
        a->set_enabled(false);
    }
    j.push_back("#2");
    run_frames(1);
    EXPECT_EQ(joined(j), row.journal);
}

INSTANTIATE_TEST_SUITE_P(Table, ChangesInsideWalks, testing::ValuesIn(kWalkCases), testing_support::CaseName{});

// Changes to different objects in one hook run their hooks in the order they were made.
TEST_F(ObjectLifecycleTest, DeferredChangesKeepTheirOrder) {
    for (bool deactivate_first : {true, false}) {
        SCOPED_TRACE(deactivate_first ? "deactivate, then add" : "add, then deactivate");
        SceneObject& p = make("p");
        SceneObject& q = make("q");
        p.add<Recorder>(jp, "p");
        p.add<Actor>(jp, "a", "update", [&, deactivate_first] {
            if (deactivate_first) p.set_active(false);
            q.add<Recorder>(jp, "n");
            if (!deactivate_first) p.set_active(false);
        });
        j.clear();
        run_frames(1);
        EXPECT_EQ(joined(j), deactivate_first ? "p:start a:start p:update a:update p:disable a:disable n:create n:enable"
                                              : "p:start a:start p:update a:update n:create n:enable p:disable a:disable");
        engine().destroy(p);
        engine().destroy(q);
        run_frames(1);
        j.clear();
    }
}

// A change undone before the walk ends calls for no hooks; the components stay in the per-frame
// lists from the next frame on.
TEST_F(ObjectLifecycleTest, ChangeUndoneInTheWalkRunsNoHooks) {
    SceneObject& o = make("o");
    o.add<Actor>(jp, "a", "update", [&] {
        o.set_active(false);
        o.set_active(true);
    });
    o.add<Recorder>(jp, "b");
    run_frames(1);
    j.clear();
    run_frames(2);
    EXPECT_EQ(joined(j), "a:update b:update a:update b:update");
}

// instantiate promises a ready instance, so its activation runs at once even inside a hook.
TEST_F(ObjectLifecycleTest, InstantiateInsideAHookIsReadyWhenItReturns) {
    std::string seen_inside;
    make("o").add<Actor>(jp, "a", "update", [&] {
        engine().instantiate([&](SceneObject& root) { root.add<Recorder>(jp, "i"); }, {}, identity_rotation());
        seen_inside = joined(j);
    });
    run_frames(1);
    EXPECT_EQ(seen_inside, "a:create a:enable a:start a:update i:create i:enable");
}

// Hooks whose changes call for hooks that change again without end are stopped with an error.
TEST_F(ObjectLifecycleTest, EndlessChainOfDeferredChangesStopsWithAnError) {
    struct Spawner : Component {
        std::shared_ptr<int> made;
        explicit Spawner(std::shared_ptr<int> count) : made(std::move(count)) {}
        void on_create() override {
            ++*made;
            engine().create_object("next").add<Spawner>(made);
        }
    };
    auto made = std::make_shared<int>(0);
    make().add<Spawner>(made);
    EXPECT_TRUE(logged("Hooks kept changing objects", LogLevel::error));
    EXPECT_GT(*made, 1000);
    run_frames(1);  // the frame goes on
}

// --- stages

TEST_F(ObjectLifecycleTest, StagesFollowTheHooks) {
    struct Staged : Component {
        std::vector<Component::Stage> in_hooks;
        void on_create() override { in_hooks.push_back(stage()); }
        void on_enable() override { in_hooks.push_back(stage()); }
        void on_disable() override { in_hooks.push_back(stage()); }
        void on_destroy() override { in_hooks.push_back(stage()); }
    };
    using S = Component::Stage;
    SceneObject* o = nullptr;
    Staged*      s = nullptr;
    {
        Engine::BuildScope scope(engine());
        o = &make();
        o->set_active(false);
        s = &o->add<Staged>();
        s->set_enabled(false);
    }
    EXPECT_EQ(s->stage(), S::unborn) << "its object was never active";
    o->set_active(true);
    EXPECT_EQ(s->stage(), S::created);
    s->set_enabled(true);
    EXPECT_EQ(s->stage(), S::live);
    EXPECT_TRUE(s->is_live());
    o->set_active(false);
    EXPECT_EQ(s->stage(), S::asleep);
    o->set_active(true);
    EXPECT_EQ(s->stage(), S::live);
    EXPECT_EQ(s->in_hooks, (std::vector<S>{S::created, S::live, S::asleep, S::live}));
}

TEST_F(ObjectLifecycleTest, DestroyedComponentIsDestroyingInItsLastHooksAndUnbornOnesGetNone) {
    struct Staged : Component {
        std::shared_ptr<std::vector<Component::Stage>> seen = std::make_shared<std::vector<Component::Stage>>();
        void on_disable() override { seen->push_back(stage()); }
        void on_destroy() override { seen->push_back(stage()); }
    };
    using S = Component::Stage;
    auto& live_one = make("live").add<Staged>();
    auto  live_seen = live_one.seen;
    SceneObject* asleep = nullptr;
    {
        Engine::BuildScope scope(engine());
        asleep = &make("asleep");
        asleep->set_active(false);
    }
    auto& unborn_one  = asleep->add<Staged>();
    auto  unborn_seen = unborn_one.seen;
    EXPECT_EQ(unborn_one.stage(), S::unborn);
    engine().destroy(live_one);
    engine().destroy(*asleep);
    run_frames(1);
    EXPECT_EQ(*live_seen, (std::vector<S>{S::asleep, S::destroying}));
    EXPECT_TRUE(unborn_seen->empty()) << "a component never created gets no on_destroy";
}

// --- the per-frame hook mask, read from the type

namespace {
struct NoFrameHooks : Component {
    void on_create() override {}
};
struct UpdatesOnly : Component {
    void on_update() override {}
};
struct AllThree : UpdatesOnly {
    void on_late_update() override {}
    void on_physics_step() override {}
};
struct InheritsUpdate : UpdatesOnly {};
static_assert(Component::frame_hooks_of<NoFrameHooks>() == 0);
static_assert(Component::frame_hooks_of<UpdatesOnly>() == Component::kUpdateHook);
static_assert(Component::frame_hooks_of<InheritsUpdate>() == Component::kUpdateHook);
static_assert(Component::frame_hooks_of<AllThree>() ==
              (Component::kUpdateHook | Component::kLateHook | Component::kPhysicsHook));
}  // namespace

// An override that calls the base hook keeps being called every frame, as often as one that does not.
TEST_F(ObjectLifecycleTest, OverrideCallingTheBaseHookStaysInTheFrame) {
    struct Counts : Component {
        int updates = 0, lates = 0, steps = 0;
    };
    struct Plain : Counts {
        void on_update() override { ++updates; }
        void on_late_update() override { ++lates; }
        void on_physics_step() override { ++steps; }
    };
    struct CallsBase : Counts {
        void on_update() override { ++updates, Component::on_update(); }
        void on_late_update() override { ++lates, Component::on_late_update(); }
        void on_physics_step() override { ++steps, Component::on_physics_step(); }
    };
    auto& plain = make().add<Plain>();
    auto& c     = make().add<CallsBase>();
    run_seconds(2.0);
    EXPECT_GE(plain.updates, 100);
    EXPECT_GE(plain.steps, 90);
    EXPECT_EQ(c.updates, plain.updates);
    EXPECT_EQ(c.lates, plain.lates);
    EXPECT_EQ(c.steps, plain.steps);
}
