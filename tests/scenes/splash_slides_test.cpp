// The splash slides at any window shape: the painted picture covers the screen at its own shape
// (cropped, never squeezed) and the dark bands behind the texts reach both edges.
#include <gtest/gtest.h>

#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "scenes/picture_cover.h"
#include "tests/scenes/game_scenes_fixture.h"

namespace {

TEST(CoveringSize, KeepsTheAspectAndCoversBothSides) {
    const struct {
        engine::Vec2 area;
        float        aspect;
        engine::Vec2 size;
    } rows[] = {
        {{1280, 720}, 16.0f / 9.0f, {1280, 720}},  // the same shape: the area itself
        {{720, 1560}, 2, {3120, 1560}},            // taller: full height, cropped at the sides
        {{2400, 600}, 2, {2400, 1200}},            // wider: full width, cropped top and bottom
        {{800, 600}, 0, {800, 600}},               // no shape known: the area
        {{0, 600}, 2, {0, 600}},                   // an empty area stays empty
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.area.x << "x" << row.area.y << " at " << row.aspect);
        const engine::Vec2 size = scenes::covering_size(row.area, row.aspect);
        EXPECT_NEAR(size.x, row.size.x, 0.01f);
        EXPECT_NEAR(size.y, row.size.y, 0.01f);
    }
}

class SplashSlidesTest : public testing_support::GameScenesTest {};

TEST_F(SplashSlidesTest, PictureCoversAtItsShapeAndBandsSpanTheScreen) {
    ASSERT_TRUE(engine().load_scene("splash"));
    run_frames(1);
    engine::SceneObject* slide = engine().find_object("splash0");
    ASSERT_NE(slide, nullptr);
    slide->set_active(true);
    for (engine::Vec2 screen : {engine::Vec2(720, 1560), engine::Vec2(2400, 1080), engine::Vec2(1280, 720)}) {
        SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
        engine::ui(engine()).set_screen_size(screen);
        run_frames(2);
        const engine::UiBox picture = slide->find_child("picture")->get<engine::UiRect>()->screen_box();
        EXPECT_LE(picture.min.x, 0.5f);
        EXPECT_LE(picture.min.y, 0.5f);
        EXPECT_GE(picture.max().x, screen.x - 0.5f);
        EXPECT_GE(picture.max().y, screen.y - 0.5f);
        EXPECT_NEAR(picture.size.x / picture.size.y, 512.0f / 288.0f, 0.01f);
        for (const char* band : {"title band", "caption band"}) {
            const engine::UiBox box = engine().find_object(band)->get<engine::UiRect>()->screen_box();
            EXPECT_NEAR(box.min.x, 0, 0.5f) << band;
            EXPECT_NEAR(box.max().x, screen.x, 0.5f) << band;
        }
    }
}

}  // namespace
