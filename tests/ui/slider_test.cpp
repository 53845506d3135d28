// Slider values: clamped to the range, whole numbers, listeners only on a change, and pointer
// presses and drags along the slider.
#include <gtest/gtest.h>

#include "engine/ui/slider.h"
#include "tests/ui/ui_fixture.h"

namespace ui_tests {
namespace {

class SliderTest : public UiTest {
protected:
    void SetUp() override {
        SceneObject& o = element(canvas(), "slider", {640, 360}, {400, 40});  // x 440..840
        o.add<Image>();
        slider = &o.add<Slider>();
        slider->on_value_changed.add([this](float v) { changes.push_back(v); });
    }
    Slider*            slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValuesAreClampedIntoTheRange) {
    slider->set_range(-2, 8);
    const struct {
        float written, read;
    } cases[] = {{3.5f, 3.5f}, {9, 8}, {-5, -2}, {8, 8}};
    for (const auto& c : cases) {
        slider->set_value(c.written);
        EXPECT_FLOAT_EQ(slider->value(), c.read) << "wrote " << c.written;
    }
    EXPECT_EQ(changes, (std::vector<float>{3.5f, 8, -2, 8}));  // the repeated 8 is no change
}

TEST_F(SliderTest, WholeNumbersRoundAndNarrowingTheRangeClamps) {
    slider->set_range(0, 10);
    slider->set_whole_numbers(true);
    slider->set_value(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4);
    slider->set_range(6, 2);  // swapped ends are put in order
    EXPECT_FLOAT_EQ(slider->min_value(), 2);
    EXPECT_FLOAT_EQ(slider->max_value(), 6);
    EXPECT_FLOAT_EQ(slider->value(), 4);
    slider->set_range(5, 9);
    EXPECT_FLOAT_EQ(slider->value(), 5);
    slider->set_value_without_notify(7);
    EXPECT_EQ(changes.back(), 5);
}

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheRect) {
    slider->set_range(0, 100);
    input().move_pointer({540, 360});  // a quarter along
    input().press_pointer();
    run_frames(1);
    EXPECT_NEAR(slider->value(), 25, 1e-3);
    input().move_pointer({2000, 360});  // dragged past the end
    run_frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 100);
    input().release_pointer();
    input().move_pointer({440, 360});
    run_frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 100);  // released: no longer follows
}

TEST_F(SliderTest, AnUprightSliderReadsFromBottomToTopAndFillsUpwards) {
    SceneObject& lever = element(canvas(), "lever", {200, 360}, {40, 400});  // y 160..560
    lever.add<Image>();
    auto& upright = lever.add<Slider>();
    SceneObject& fill = element(lever, "fill", {0, 0}, {40, 400});
    upright.fill_rect = Ref<UiRect>(*fill.get<UiRect>());
    upright.set_range(-1, 1);
    upright.set_direction(SliderDirection::bottom_to_top);
    EXPECT_EQ(fill.get<UiRect>()->anchor_max->y, 0.5f) << "the fill follows the direction at once";
    input().move_pointer({210, 460});  // three quarters up, off the middle sideways
    input().press_pointer();
    run_frames(1);
    EXPECT_NEAR(upright.value(), 0.5f, 1e-3);
    EXPECT_EQ(fill.get<UiRect>()->anchor_max.get(), Vec2(1, 0.75f));
    input().move_pointer({900, 100});  // dragged below the bottom, far to the side
    run_frames(1);
    EXPECT_FLOAT_EQ(upright.value(), -1);
    EXPECT_EQ(fill.get<UiRect>()->anchor_max.get(), Vec2(1, 0));
    input().release_pointer();
    run_frames(1);
    EXPECT_TRUE(changes.empty()) << "the other slider was never touched";
}

}  // namespace
}  // namespace ui_tests
