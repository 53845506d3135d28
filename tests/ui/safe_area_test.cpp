// Screen reservations (the banners a screen shows): safe areas lay their contents out around
// them at any window shape, a press on one goes to its owner and never to what lies under it,
// and the layout check names what breaks the rule.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/layout_check.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "tests/ui/ui_fixture.h"

namespace ui_tests {
namespace {

// A top and a bottom banner 640 x 100 pixels and a 600 x 500 centre one, each scaled with the
// screen's width as the banners are; `pressed` counts presses on them.
class SafeAreas : public UiTest {
protected:
    int  banner_presses = 0;
    bool centre_shown   = false;

    void SetUp() override {
        ui(engine()).set_reservation_source([this] {
            const Vec2 screen = ui(engine()).screen_size();
            const float k     = screen.x / 1280;
            std::vector<ScreenReservation> out;
            auto pressed = [this] { ++banner_presses; };
            out.push_back({{{(screen.x - 640 * k) / 2, screen.y - 100 * k}, {640 * k, 100 * k}}, ReservedEdge::top, "top banner", pressed});
            out.push_back({{{(screen.x - 640 * k) / 2, 0}, {640 * k, 100 * k}}, ReservedEdge::bottom, "bottom banner", pressed});
            if (centre_shown)
                out.push_back({{(screen - Vec2(600, 500) * k) / 2.0f, Vec2(600, 500) * k}, ReservedEdge::centre, "centre banner", pressed});
            return out;
        });
    }
    SceneObject& safe(SafeRegion region, Vec2 design) {
        SceneObject& o = canvas().add_child("safe");
        o.add<UiRect>().fill_parent();
        auto& area       = o.add<SafeArea>();
        area.region      = region;
        area.design_size = design;
        return o;
    }
    static UiBox box_of(SceneObject& o) { return o.get<UiRect>()->screen_box(); }
};

bool clear_of(const UiBox& a, const UiBox& b) {
    return a.max().x <= b.min.x || b.max().x <= a.min.x || a.max().y <= b.min.y || b.max().y <= a.min.y;
}

TEST_F(SafeAreas, ContentsFitBetweenTheBannersAtEveryWindowShape) {
    int clicks = 0;
    SceneObject& area = safe(SafeRegion::between_banners, {1280, 720});
    // At the design's bottom and top edges, where the banners stand.
    Button& low  = button(area, "low", {640, 40}, {200, 60}, &clicks);
    Button& high = button(area, "high", {640, 680}, {200, 60}, &clicks);
    for (Vec2 screen : {Vec2(1280, 720), Vec2(1560, 720), Vec2(960, 720), Vec2(2560, 1440)}) {
        SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
        ui(engine()).set_screen_size(screen);
        for (Button* b : {&low, &high}) {
            const UiBox box = box_of(b->object());
            EXPECT_GE(box.min.x, 0);
            EXPECT_LE(box.max().x, screen.x);
            for (const ScreenReservation& r : ui(engine()).reservations()) EXPECT_TRUE(clear_of(box, r.screen_box)) << r.name;
        }
        EXPECT_TRUE(engine::layout_problems(ui(engine())).empty());
    }
}

TEST_F(SafeAreas, SideRegionsStandBesideTheCentreBannerOrTakeTheOuterShareWithoutIt) {
    SceneObject& left  = safe(SafeRegion::left_of_centre, {300, 300});
    SceneObject& right = safe(SafeRegion::right_of_centre, {300, 300});
    const float free_side = (1280 - 600) / 2.0f - 8;  // beside the centre banner, less the margin
    centre_shown = true;
    EXPECT_LE(box_of(left).max().x, free_side + 0.01f);
    EXPECT_GE(box_of(right).min.x, 1280 - free_side - 0.01f);
    centre_shown = false;  // the layout follows what is shown now
    EXPECT_LE(box_of(left).max().x, 1280 * SafeArea::kSideShare + 0.01f);
    EXPECT_GE(box_of(right).min.x, 1280 * (1 - SafeArea::kSideShare) - 0.01f);
}

// A HUD drawn for 1280 x 720 and scaled down between the banners: stretched to the free width,
// its side controls stand by the window's sides (not in a centred column), its centre ones
// where they were, on any window width.
TEST_F(SafeAreas, StretchedAreasKeepSideControlsAtTheWindowsSides) {
    int clicks = 0;
    SceneObject& area = safe(SafeRegion::between_banners, {1280, 720});
    area.get<SafeArea>()->stretch_width = true;
    SceneObject& left_button   = element(area, "left", {0, 0}, {100, 60});
    SceneObject& centre_button = element(area, "centre", {0, 0}, {100, 60});
    for (auto [o, x] : {std::pair{&left_button, -560.0f}, {&centre_button, 100.0f}}) {
        UiRect& r           = *o->get<UiRect>();
        r.anchor_min = r.anchor_max = {0.5f, 0.5f};
        r.anchored_position = {x, 0};
        o->add<Image>();
        o->add<Button>().on_click.add([&clicks] { ++clicks; });
    }
    anchor_to_sides(area, 1280, 300);
    for (float width : {1280.0f, 1560.0f, 960.0f}) {
        SCOPED_TRACE(width);
        ui(engine()).set_screen_size({width, 720});
        const UiBox left = box_of(left_button), centre = box_of(centre_button);
        const float scale = centre.size.x / 100;
        EXPECT_NEAR(left.min.x, (80 - 50) * scale, 0.5f) << "80 units from the left edge, as at the design width";
        EXPECT_NEAR(centre.min.x + centre.size.x / 2, width / 2 + 100 * scale, 0.5f);
        EXPECT_TRUE(engine::layout_problems(ui(engine())).empty());
    }
}

// The same HUD on a phone held upright: stretched to the free height as well, what stands above
// or below its middle band keeps its distance from the window's top or bottom instead of
// crowding into a 16:9 strip in the middle; on the design's own shape nothing moves.
TEST_F(SafeAreas, StretchedAreasKeepTopAndBottomControlsAtTheWindowsEnds) {
    SceneObject& area = safe(SafeRegion::between_banners, {1280, 720});
    area.get<SafeArea>()->stretch_width  = true;
    area.get<SafeArea>()->stretch_height = true;
    SceneObject& top    = element(area, "top", {0, 0}, {100, 60});
    SceneObject& bottom = element(area, "bottom", {0, 0}, {100, 60});
    SceneObject& middle = element(area, "middle", {0, 0}, {100, 60});
    for (auto [o, y] : {std::pair{&top, 300.0f}, {&bottom, -300.0f}, {&middle, 100.0f}}) {
        UiRect& r    = *o->get<UiRect>();
        r.anchor_min = r.anchor_max = {0.5f, 0.5f};
        r.anchored_position         = {0, y};
        o->add<Image>();
    }
    anchor_to_ends(area, 720, 150);
    for (Vec2 screen : {Vec2(1280, 720), Vec2(720, 1560), Vec2(412, 915)}) {
        SCOPED_TRACE(screen.x);
        ui(engine()).set_screen_size(screen);
        const float scale  = box_of(middle).size.x / 100;
        const float banner = 100 * screen.x / 1280;  // the fixture's banners scale with the width
        const float above  = screen.y - banner - box_of(top).max().y;
        const float below  = box_of(bottom).min.y - banner;
        EXPECT_NEAR(above, below, 0.5f);
        EXPECT_LT(above, 30 * scale + 12) << "30 units (and the margin) below the top banner, as drawn";
        EXPECT_NEAR(box_of(middle).min.y + box_of(middle).size.y / 2, screen.y / 2 + 100 * scale, 0.5f);
        EXPECT_TRUE(engine::layout_problems(ui(engine())).empty());
    }
}

TEST_F(SafeAreas, APressOnABannerGoesToItAndNeverToTheButtonUnderIt) {
    int clicks = 0;
    button(canvas(), "under the banner", {640, 50}, {300, 80}, &clicks);
    tap({640, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(banner_presses, 1);
    tap({100, 50});  // beside the banner: nothing reserved there
    EXPECT_EQ(banner_presses, 1);
    EXPECT_EQ(ui(engine()).target_at({640, 50}), nullptr);
}

TEST_F(SafeAreas, TheLayoutCheckNamesWhatLiesUnderABannerOrLeavesTheWindow) {
    int clicks = 0;
    button(canvas(), "covered", {640, 50}, {300, 80}, &clicks);
    SceneObject& title = element(canvas(), "title", {1250, 400}, {200, 60});
    auto& text = title.add<Text>();
    text.text      = "Streetline";
    text.font_size = 30;
    text.alignment = TextAlignment::middle_right;  // its letters reach the rect's right edge, past the window
    SceneObject& empty = element(canvas(), "empty", {640, 680}, {200, 60});
    empty.add<Text>();  // shows nothing: not checked
    button(canvas(), "behind a cover", {640, 690}, {100, 40}, &clicks);
    SceneObject& cover = element(canvas(), "cover", {640, 680}, {400, 120});
    cover.add<Image>().colour = {0, 0, 0, 0.95f};

    const auto problems = engine::layout_problems(ui(engine()));
    const auto has = [&](const std::string& line) { return std::find(problems.begin(), problems.end(), line) != problems.end(); };
    EXPECT_TRUE(has("button 'canvas/covered' lies under the bottom banner"));
    EXPECT_TRUE(has("text 'canvas/title' ('Streetline') leaves the window"));
    EXPECT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace ui_tests
