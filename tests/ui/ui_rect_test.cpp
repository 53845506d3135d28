// Rect placement through parents: anchors, pivot, anchored position, stretching, set_size, the
// object's scale, and the canvas's scaling to the screen.
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace ui_tests {
namespace {

class RectTest : public UiTest {};

void expect_box(const UiBox& box, Vec2 min, Vec2 size) {
    EXPECT_NEAR(box.min.x, min.x, 1e-3);
    EXPECT_NEAR(box.min.y, min.y, 1e-3);
    EXPECT_NEAR(box.size.x, size.x, 1e-3);
    EXPECT_NEAR(box.size.y, size.y, 1e-3);
}

TEST_F(RectTest, ChildrenArePlacedThroughTheirParents) {
    SceneObject& panel = canvas().add_child("panel");
    UiRect&      p     = panel.add<UiRect>();  // centred, 400x200, pivot at the centre
    p.size_delta       = {400, 200};
    p.anchored_position = {100, 0};
    expect_box(p.canvas_box(), {540, 260}, {400, 200});

    UiRect& corner = panel.add_child("corner").add<UiRect>();  // top-right corner of the panel
    corner.anchor_min = corner.anchor_max = {1, 1};
    corner.pivot      = {1, 1};
    corner.size_delta = {50, 20};
    expect_box(corner.canvas_box(), {890, 440}, {50, 20});

    UiRect& band = panel.add_child("band").add<UiRect>();  // stretched across, 10 in from each side
    band.anchor_min = {0, 0};
    band.anchor_max = {1, 0.5f};
    band.size_delta = {-20, 0};
    expect_box(band.canvas_box(), {550, 260}, {380, 100});
    band.set_size(100, 30);  // keeps the anchors, changes the size
    expect_box(band.canvas_box(), {690, 295}, {100, 30});
}

TEST_F(RectTest, TheObjectScaleScalesAboutThePivotAndCarriesIntoChildren) {
    UiRect& p = canvas().add_child("panel").add<UiRect>();
    p.size_delta = {200, 100};
    p.transform().set_local_scale({2, 0.5f, 1});
    expect_box(p.canvas_box(), {440, 335}, {400, 50});
    UiRect& child = p.object().add_child("child").add<UiRect>();
    child.anchor_min = {0, 0};
    child.anchor_max = {1, 1};
    child.size_delta = {0, 0};
    expect_box(child.canvas_box(), {440, 335}, {400, 50});
}

TEST_F(RectTest, TheCanvasCoversTheScreenInReferenceUnits) {
    UiRect* root = canvas().get<UiRect>();
    Canvas* c    = canvas().get<Canvas>();
    EXPECT_EQ(root->size(), Vec2(1280, 720));
    ui(engine()).set_screen_size({1920, 1080});
    EXPECT_FLOAT_EQ(c->scale_factor(), 1.5f);
    EXPECT_EQ(root->size(), Vec2(1280, 720));
    ui(engine()).set_screen_size({2560, 720});  // twice as wide: blended in log space
    EXPECT_NEAR(c->scale_factor(), std::sqrt(2.0f), 1e-4);
    c->match_width_or_height = 1;
    EXPECT_FLOAT_EQ(c->scale_factor(), 1);
    EXPECT_EQ(root->size(), Vec2(2560, 720));
    UiRect& r = element(canvas(), "e", {100, 100}, {10, 10}).get<UiRect>()[0];
    expect_box(r.screen_box(), {95, 95}, {10, 10});
}

}  // namespace
}  // namespace ui_tests
