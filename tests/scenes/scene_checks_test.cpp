// Every scene of the front end is assembled with every required field set and every button
// calling a registered operation; the check itself names what is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "scenes/scene_checks.h"
#include "tests/scenes/game_scenes_fixture.h"

namespace {

class SceneChecksTest : public testing_support::GameScenesTest {
protected:
    // Builds the scene and runs its first frame (start steps wire what components wire
    // themselves), then checks it while it is still the active scene.
    std::vector<std::string> problems_of(const std::string& scene_name) {
        // A failed load is recorded with EXPECT because gtest's ASSERT macros need a void
        // function, and this one returns a list.
        EXPECT_TRUE(engine().load_scene(scene_name));
        run_frames(1);
        engine::Scene* scene = engine().active_scene();
        // A scene that moved on to another one during that frame would have the wrong scene
        // checked. The one-entry list returned instead makes the caller's test for an empty list
        // fail with this text.
        if (!scene || scene->name() != scene_name) return {"scene '" + scene_name + "' did not become active"};
        return scenes::check_scene(*scene, engine().operations());
    }
};

TEST_F(SceneChecksTest, EveryFrontSceneIsComplete) {
    for (const char* name : {"boot", "splash", "Loading", "MainMenu"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> problems = problems_of(name);
        std::string              report;
        for (const auto& p : problems) report += p + "\n";
        EXPECT_TRUE(problems.empty()) << report;
        EXPECT_FALSE(logged("building scene")) << "the builder of '" << name << "' threw";
    }
}

TEST_F(SceneChecksTest, ReportsUnknownOperationsSilentButtonsAndEmptyFields) {
    struct Holder : engine::Component {
        engine::Ref<engine::SceneObject>              panel;
        std::vector<engine::Ref<engine::SceneObject>> list;
    };
    engine::Scene& scene = engine().open_empty_scene("fixture");
    Holder*        holder;
    {
        engine::Engine::BuildScope build(engine());
        engine::SceneObject&       root = scene.create("root");
        holder                          = &root.add<Holder>();
        engine::SceneObject& gone       = root.add_child("gone");
        // One filled entry and one empty one: the list has size 2, yet the check reports it as
        // empty because of the second entry.
        holder->list                    = {gone, {}};
        scenes::wire_button(root.add_child("typo").add<engine::Button>(), "MenuController.LoadMenuu");
        scenes::wire_button(root.add_child("good").add<engine::Button>(), "MenuController.LoadMenu");
        root.add_child("silent").add<engine::Button>();
        auto& checks = scenes::checks_of(scene);
        checks.require(*holder, "Holder", "panel", &Holder::panel);
        checks.require(*holder, "Holder", "list", &Holder::list);
    }
    // Vectors compare in order, so this also fixes the order of the report: the unknown operation,
    // the required fields as they were registered, then the button without a listener. The button
    // 'good' must not appear.
    const std::vector<std::string> expected{
        "scene 'fixture': button 'typo' calls 'MenuController.LoadMenuu', which is not registered",
        "scene 'fixture': Holder.panel on 'root' is empty",
        "scene 'fixture': Holder.list on 'root' is empty",
        "scene 'fixture': button 'silent' has no listener",
    };
    EXPECT_EQ(scenes::check_scene(scene, engine().operations()), expected);

    // Filling both fields takes away two of the four problems: root itself serves as the panel,
    // and dropping the empty entry leaves the list with 'gone' alone.
    holder->panel = holder->object();
    holder->list.pop_back();
    EXPECT_EQ(scenes::check_scene(scene, engine().operations()).size(), 2u);  // the typo and the silent button
}

TEST_F(SceneChecksTest, WiredButtonCallsItsOperationOnItsTarget) {
    engine::Scene& scene = engine().open_empty_scene("fixture");
    struct Counter : engine::Component {
        int total = 0;
        void add(int n) { total += n; }
    };
    engine().operations().add("Counter.add", &Counter::add);
    Counter*        first;
    Counter*        second;
    engine::Button* button;
    engine::Button* typo;
    {
        engine::Engine::BuildScope build(engine());
        first  = &scene.create("first").add<Counter>();
        // Two targets of the same type, so that a call sent to the first Counter instead of the
        // wired one shows up as first->total being 3.
        second = &scene.create("second").add<Counter>();
        button = &scene.create("button").add<engine::Button>();
        typo   = &scene.create("typo").add<engine::Button>();
        scenes::wire_button(*button, "Counter.add", second, {3});
        scenes::wire_button(*typo, "Counter.nothing");
    }
    button->click();
    EXPECT_EQ(first->total, 0);
    EXPECT_EQ(second->total, 3);
    // The unregistered name does not stop the wiring; what the test asks is that, once the button
    // is pressed, the log holds an error that names the operation.
    typo->click();
    EXPECT_TRUE(logged("No operation 'Counter.nothing' is registered", engine::LogLevel::error));
}

}  // namespace
