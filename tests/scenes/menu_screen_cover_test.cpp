// The menu's backdrop and its full-screen panels cover the whole screen at any window shape, so a
// tall phone or a wide one shows no band of the garage or the backdrop's edge.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "tests/scenes/game_scenes_fixture.h"

namespace {

class MenuScreenCoverTest : public testing_support::GameScenesTest {};

TEST_F(MenuScreenCoverTest, BackdropAndPanelsCoverEveryScreenShape) {
    ASSERT_TRUE(engine().load_scene("MainMenu"));
    run_frames(1);
    for (engine::Vec2 screen : {engine::Vec2(720, 1560), engine::Vec2(2560, 720), engine::Vec2(1280, 720)}) {
        SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
        engine::ui(engine()).set_screen_size(screen);
        run_frames(1);
        for (const char* name : {"background", "MainMenuPanel", "ModesPanel", "PlayersPanel", "SettingsPanel",
                                 "profilepanel", "player_customization"}) {
            SCOPED_TRACE(name);
            const engine::SceneObject* object = engine().find_object(name);
            ASSERT_NE(object, nullptr);
            const engine::UiBox box = object->get<engine::UiRect>()->screen_box();
            EXPECT_NEAR(box.min.x, 0, 0.5f);
            EXPECT_NEAR(box.min.y, 0, 0.5f);
            EXPECT_NEAR(box.size.x, screen.x, 0.5f);
            EXPECT_NEAR(box.size.y, screen.y, 0.5f);
        }
    }
    // The screens that hide the garage hide all of it: none lets the floor's edge show through.
    for (const char* name : {"ModesPanel", "SettingsPanel", "profilepanel"}) {
        SCOPED_TRACE(name);
        const engine::SceneObject* object = engine().find_object(name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->get<engine::Image>()->colour->a, 1);
    }
}

}  // namespace
