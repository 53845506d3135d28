// The main menu's ad test panel offers every ad test operation on a button, the banner ones once
// per slot, so that a new operation without a button is caught here.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/scene_object.h"
#include "scenes/scene_checks.h"
#include "tests/scenes/game_scenes_fixture.h"

namespace {

class MenuExtrasTest : public testing_support::GameScenesTest {
protected:
    // Operation -> names of the panel's buttons that call it.
    std::map<std::string, std::set<std::string>> panel_buttons() {
        std::map<std::string, std::set<std::string>> found;
        engine::SceneObject* panel = engine().find_object("ad test panel");
        if (!panel) return found;
        for (const auto& wiring : scenes::checks_of(*engine().active_scene()).wirings)
            if (wiring.control && wiring.control->object().is_descendant_of(*panel))
                found[wiring.operation].insert(wiring.control_name);
        return found;
    }
};

TEST_F(MenuExtrasTest, EveryAdTestOperationHasAButtonAndBannersOneForEachSlot) {
    ASSERT_TRUE(engine().load_scene("MainMenu"));
    run_frames(1);
    const auto  found  = panel_buttons();
    const auto& ops    = engine().operations();
    int         tested = 0;
    for (const std::string& name : ops.names()) {
        if (name.rfind("Testingads.", 0) != 0) continue;
        ++tested;
        SCOPED_TRACE(name);
        const auto it = found.find(name);
        ASSERT_NE(it, found.end()) << "no button in the ad test panel";
        const std::string short_name = name.substr(name.find('.') + 1);
        if (ops.find(name)->arity == 0) {
            EXPECT_EQ(it->second, (std::set<std::string>{short_name}));
            continue;
        }
        EXPECT_EQ(it->second, (std::set<std::string>{short_name + "(0)", short_name + "(1)", short_name + "(2)"}));
    }
    EXPECT_GT(tested, 0) << "no ad test operation is registered";
}

}  // namespace
