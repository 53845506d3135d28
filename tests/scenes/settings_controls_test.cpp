// The settings' driving controls: a press on a type names it under the row, marks its button and
// keeps it for the city, which drives with it.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/image.h"
#include "game/frontend/menu_controller.h"
#include "kits/vehicle/driving_controls.h"
#include "scenes/shown_control_type.h"
#include "tests/scenes/game_scenes_fixture.h"

namespace {

class SettingsControlsTest : public testing_support::GameScenesTest {
protected:
    // The types whose buttons are drawn in the chosen colour.
    std::vector<std::string> marked_types() {
        std::vector<std::string> marked;
        const auto*              row = engine().find_first<scenes::ShownControlType>();
        for (int type = 0; type < 4; ++type) {
            const auto* b = engine().find_object("ChangeControl(" + std::to_string(type) + ")");
            if (row && b && b->get<engine::Image>()->colour == row->chosen_colour)
                marked.push_back(scenes::control_type_name(type));
        }
        return marked;
    }
};

TEST_F(SettingsControlsTest, TheChosenTypeIsNamedAndTheCityDrivesWithIt) {
    engine().load_scene("MainMenu");
    run_frames(3);
    ASSERT_NE(engine().find_first<MenuController>(), nullptr);
    engine().find_first<MenuController>()->LoadSettings();
    run_frames(1);
    const auto* named = engine().find_object("chosen controls");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->get<engine::Text>()->text, "Driving with: Wheel") << "the first run's type";
    EXPECT_EQ(marked_types(), std::vector<std::string>{"Wheel"});
    engine::SceneObject* joystick = engine().find_object("ChangeControl(3)");
    ASSERT_NE(joystick, nullptr);
    joystick->get<engine::Button>()->click();
    run_frames(1);
    EXPECT_EQ(named->get<engine::Text>()->text, "Driving with: Joystick");
    EXPECT_EQ(marked_types(), std::vector<std::string>{"Joystick"}) << "the mark moves; only one button has it";

    restart();  // a later run: the kit starts from the wheel again, the city from what was kept
    engine().set_build_list(scenes::build_list());
    scenes::register_game_operations(engine().operations());
    engine().load_scene("gameplay");
    run_frames(3);
    EXPECT_EQ(kits::vehicle::DrivingControls::control_type(), kits::vehicle::kJoystick);
}

}  // namespace
