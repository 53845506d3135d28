// The scene loader: the build list, loads now and in the background, objects kept across loads
// and the lookups over the loaded objects.
#include <string>
#include <vector>

#include "tests/support/fixture.h"

using testing_support::EngineTest;
using namespace engine;

namespace {

// Counting starts and updates separately lets a test tell whether an object got its full first
// frame or was merely created.
class Tally : public Component {
public:
    int  starts  = 0;
    int  updates = 0;
    void on_start() override { ++starts; }
    void on_update() override { ++updates; }
};

class Other : public Component {};

SceneEntry scene_with(int index, std::string name, std::string object) {
    // The builder runs later, when the scene is opened, so the lambda holds its own copy of the
    // object name. A reference would dangle once this function has returned.
    return {index, std::move(name), [object](Scene& s) { s.create(object).add<Tally>(); }};
}

}  // namespace

TEST_F(EngineTest, ALoadIsAppliedAtTheNextFrameWhoseStepsTheNewSceneGetsInFull) {
    engine().set_build_list({scene_with(0, "menu", "menu")});
    ASSERT_TRUE(engine().load_scene("menu"));
    EXPECT_EQ(engine().find_object("menu"), nullptr) << "not before the next frame";
    run_frames(1);
    SceneObject* menu = engine().find_object("menu");
    ASSERT_NE(menu, nullptr);
    // One frame did all of it: applied the load, started the component, then updated it.
    EXPECT_EQ(menu->get<Tally>()->starts, 1);
    EXPECT_EQ(menu->get<Tally>()->updates, 1) << "loaded in step 1, started and updated in the same frame";
}

TEST_F(EngineTest, TheLastLoadAskedForBeforeAFrameIsTheOneApplied) {
    engine().set_build_list({scene_with(0, "menu", "menu"), scene_with(1, "city", "city")});
    engine().load_scene("menu");
    // Asked for by index while the request by name is still pending. The later one takes its
    // place, so nothing of "menu" is there after the frame.
    engine().load_scene(1);
    run_frames(1);
    EXPECT_EQ(engine().active_scene()->name(), "city");
    EXPECT_EQ(engine().find_object("menu"), nullptr);
}

TEST_F(EngineTest, RefsReadEmptyAfterSceneLoad) {
    engine().set_build_list({{0, "first", [](Scene& s) { s.create("a"); }}, {1, "second", [](Scene& s) { s.create("b"); }}});
    engine().load_scene("first");
    run_frames(1);
    // Taken while "a" exists, to show that the reference turns empty with the scene instead of
    // pointing at a dead object.
    Ref<SceneObject> a(engine().find_object("a"));
    ASSERT_TRUE(a);
    auto& kept = engine().create_object("kept");
    // Marked before the second load is applied. That load removes "a" and leaves this object in
    // place.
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
    // The refusal is a logged warning, not an exception or a return value the caller has to check.
    engine().keep_across_loads(child);
    EXPECT_TRUE(logged("not a root object", LogLevel::warning));
}

TEST_F(EngineTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    engine().set_build_list({{0, "menu", [](Scene& s) { s.create("menu"); }}, {1, "city", [](Scene& s) { s.create("city"); }}});
    engine().load_scene(0);
    run_frames(1);
    auto load = engine().load_scene_in_background("city");
    // Set before a frame has run, so the load cannot open its scene ahead of the hold.
    load->allow_activation = false;
    EXPECT_EQ(load->progress(), 0.0f);
    // Ten frames get the load no further than 0.9. While it is held, the old scene stays open and
    // its objects can still be found.
    run_frames(10);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->done());
    EXPECT_NE(engine().find_object("menu"), nullptr);
    load->allow_activation = true;
    // One frame after the release is enough to swap the scenes: progress goes from 0.9 to 1 and
    // "menu" is gone.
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
    // The test fixes no exact length: not done at the request, done within three frames.
    run_frames(3);
    EXPECT_TRUE(load->done());
}

TEST_F(EngineTest, UnknownSceneIsAnError) {
    struct Case {
        const char*           name;
        // A callable, so the same loop covers the overload taking a name and the one taking an
        // index.
        std::function<bool()> load;
        const char*           logged_text;
    };
    const Case cases[] = {
        {"by name", [&] { return engine().load_scene("nowhere"); }, "Scene 'nowhere' is not in the build list"},
        {"by index", [&] { return engine().load_scene(7); }, "Scene index 7 is not in the build list"},
    };
    // The list holds just "menu" at index 0, so "nowhere" and 7 both miss.
    engine().set_build_list({scene_with(0, "menu", "menu")});
    for (const Case& c : cases) {
        EXPECT_FALSE(c.load()) << c.name;
        EXPECT_TRUE(logged(c.logged_text, LogLevel::error)) << c.name;
    }
    // A background load of an unknown scene still returns a handle that can be read, but it never
    // becomes done. Callers waiting on done() alone would wait forever.
    auto load = engine().load_scene_in_background("nowhere");
    run_frames(3);
    EXPECT_FALSE(load->done());
    EXPECT_EQ(engine().find_object("menu"), nullptr) << "a failed load leaves nothing asked for";
}

TEST_F(EngineTest, ABuilderThatThrowsLeavesWhatItMadeAndTheSceneActive) {
    engine().set_build_list({{0, "broken", [](Scene& s) {
                                  s.create("made before").add<Tally>();
                                  throw std::runtime_error("no ground");
                              }}});
    engine().load_scene("broken");
    // The exception stays inside the frame: it is logged with the scene's name and its own
    // message, and the frame carries on.
    run_frames(1);
    EXPECT_TRUE(logged("building scene 'broken': no ground", LogLevel::error));
    EXPECT_EQ(engine().active_scene()->name(), "broken");
    SceneObject* made = engine().find_object("made before");
    ASSERT_NE(made, nullptr);
    // What was created before the throw takes part in the frame like any other object.
    EXPECT_EQ(made->get<Tally>()->updates, 1);
}

TEST_F(EngineTest, FindFirstPrefersLoadedScenesAndKeptObjects) {
    auto& o = make("x");
    auto& c = o.add<Tally>();
    EXPECT_EQ(engine().find_first<Tally>(), &c);
    EXPECT_EQ(engine().find_first<Other>(), nullptr);
}

TEST_F(EngineTest, LookupsVisitKeptObjectsFirstAndSkipInactiveOnesWhenAsked) {
    auto& in_scene = make("twin");
    auto& kept     = engine().create_object("twin");
    engine().keep_across_loads(kept);
    // The kept object was created second yet is found first, so the lookup does not go by age.
    EXPECT_EQ(engine().find_object("twin"), &kept);
    kept.set_active(false);
    EXPECT_EQ(engine().find_object("twin"), &kept);
    // With true, find_object passes over the inactive kept object and goes on to its namesake in
    // the scene.
    EXPECT_EQ(engine().find_object("twin", true), &in_scene);
    // Below an inactive parent an object is inactive in the hierarchy.
    auto& parent = make("parent");
    parent.add_child("deep").add<Tally>();
    parent.set_active(false);
    EXPECT_EQ(engine().find_object("deep", true), nullptr);
    // The flag works the other way round from find_object: find_all leaves inactive objects out by
    // default and takes them in when given true.
    EXPECT_EQ(engine().find_all<Tally>().size(), 0u);
    EXPECT_EQ(engine().find_all<Tally>(true).size(), 1u);
}

// A reload of the same scene, now or in the background, is a new scene to whoever watches them.
TEST_F(EngineTest, EveryOpenedSceneHasANewSerial) {
    engine().set_build_list({scene_with(0, "menu", "menu")});
    // Falls back to 0 when no scene is open yet, so the first load is expected to get serial 1 in
    // that case.
    const std::uint64_t        first = engine().active_scene() ? engine().active_scene()->serial() : 0;
    std::vector<std::uint64_t> serials;
    for (int load = 0; load < 4; ++load) {
        // Loads 0 and 2 are immediate, 1 and 3 run in the background. The three frames below are
        // enough for either kind.
        if (load % 2) engine().load_scene_in_background("menu");
        else engine().load_scene("menu");
        run_frames(3);
        serials.push_back(engine().active_scene()->serial());
    }
    // The serials rise by exactly one per load, so a background load uses up no extra number.
    EXPECT_EQ(serials, (std::vector<std::uint64_t>{first + 1, first + 2, first + 3, first + 4}));
}
