// World canvases: placed where their object stands as a view sees it, facing the viewer, farthest
// first, left out behind the camera or past its far plane, and never part of the screen's draw
// order or pointer dispatch.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace ui_tests {
namespace {

class WorldCanvasTest : public UiTest {
protected:
    // A camera at the origin looking along +Z, 60° high, over a 1280×720 viewport at `corner`.
    static WorldView view_from_origin(Vec2 corner = {0, 0}) {
        return {Mat4(1), glm::perspectiveLH_NO(glm::radians(60.0f), 1280.0f / 720.0f, 0.3f, 100.0f),
                {corner, {1280, 720}}};
    }
    // Screen pixels per world unit at `distance` in front of that camera.
    static float pixels_per_unit(float distance) { return 360 / (distance * std::tan(glm::radians(30.0f))); }

    // A 2×1 world canvas at `at` whose image fills it.
    Image& world_canvas(const std::string& name, Vec3 at) {
        SceneObject& o = make(name);
        o.transform.set_position(at);
        Canvas& c    = o.add<Canvas>();
        c.in_world   = true;
        c.world_size = {2, 1};
        SceneObject& inside = o.add_child(name + " fill");
        inside.add<UiRect>().fill_parent();
        return inside.add<Image>();
    }
};

TEST_F(WorldCanvasTest, StandsAtItsPlaceAndShrinksWithDistance) {
    struct Case {
        Vec3 at;
        Vec2 corner;     // the viewport's bottom-left corner on the screen
        Vec2 centre;     // where the canvas's centre lands
        float distance;
    };
    const Case cases[] = {
        {{0, 0, 10}, {0, 0}, {640, 360}, 10},
        {{0, 0, 20}, {0, 0}, {640, 360}, 20},
        {{0, 0, 10}, {100, 50}, {740, 410}, 10},
        {{2, 1, 10}, {0, 0}, {640 + 2 * pixels_per_unit(10), 360 + pixels_per_unit(10)}, 10},
    };
    Image& image = world_canvas("bar", {});
    for (const Case& c : cases) {
        image.object().parent()->transform.set_position(c.at);
        const auto items = ui(engine()).world_draw_list(view_from_origin(c.corner));
        ASSERT_EQ(items.size(), 1u);
        const UiBox box = items[0].screen_box;
        EXPECT_TRUE(items[0].on_rect);
        EXPECT_NEAR(box.size.x, 2 * pixels_per_unit(c.distance), 0.5f) << c.distance;
        EXPECT_NEAR(box.size.y, pixels_per_unit(c.distance), 0.5f) << c.distance;
        EXPECT_NEAR(box.min.x + box.size.x / 2, c.centre.x, 0.5f);
        EXPECT_NEAR(box.min.y + box.size.y / 2, c.centre.y, 0.5f);
    }
}

TEST_F(WorldCanvasTest, FarthestFirstAndNothingOutsideTheView) {
    Image& near_one = world_canvas("near", {0, 0, 5});
    Image& far_one  = world_canvas("far", {0, 0, 50});
    world_canvas("behind", {0, 0, -5});
    world_canvas("past the far plane", {0, 0, 150});
    const auto items = ui(engine()).world_draw_list(view_from_origin());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].graphic, &far_one);
    EXPECT_EQ(items[1].graphic, &near_one);

    near_one.object().parent()->set_active(false);
    EXPECT_EQ(ui(engine()).world_draw_list(view_from_origin()).size(), 1u) << "an inactive canvas is not drawn";
}

TEST_F(WorldCanvasTest, IsNeitherOnTheScreenNorUnderThePointer) {
    int clicks = 0;
    SceneObject& o = make("sign");
    o.transform.set_position({0, 0, 10});
    Canvas& c    = o.add<Canvas>();
    c.in_world   = true;
    c.world_size = {1280, 720};
    button(o, "press me", {640, 360}, {1280, 720}, &clicks);
    EXPECT_TRUE(ui(engine()).draw_list().empty());
    tap({640, 360});
    EXPECT_EQ(clicks, 0);

    c.world_size = {NAN, -3};
    EXPECT_EQ(c.size(), Vec2(0, 0)) << "an unusable size draws nothing rather than garbage";
    EXPECT_TRUE(ui(engine()).world_draw_list(view_from_origin()).empty());
}

}  // namespace
}  // namespace ui_tests
