// The fill amount is clamped to 0..1 on every write; a value that is not a number is refused.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace ui_tests {
namespace {

class ImageTest : public UiTest {};

TEST_F(ImageTest, FillAmountIsClampedOnEveryWrite) {
    Image& bar = element(canvas(), "bar", {640, 360}, {400, 20}).add<Image>();
    EXPECT_FLOAT_EQ(bar.fill_amount(), 1);
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float written, read;
    } cases[] = {{0.25f, 0.25f}, {1.3f, 1}, {-0.2f, 0}, {0.5f, 0.5f}, {inf, 1}, {-inf, 0}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        bar.set_fill_amount(c.written);
        EXPECT_FLOAT_EQ(bar.fill_amount(), c.read) << "wrote " << c.written;
    }
    // Repeated growth stops exactly at 1, which the loading screen's activation test relies on.
    bar.set_fill_amount(0.95f);
    for (int i = 0; i < 5; ++i) bar.set_fill_amount(bar.fill_amount() + 0.3f / 60);
    bar.set_fill_amount(bar.fill_amount() + 0.3f);
    EXPECT_EQ(bar.fill_amount(), 1.0f);
}

TEST_F(ImageTest, NotANumberKeepsTheFillAndLogs) {
    Image& bar = element(canvas(), "bar", {640, 360}, {400, 20}).add<Image>();
    bar.set_fill_amount(0.4f);
    bar.set_fill_amount(std::nanf(""));
    EXPECT_FLOAT_EQ(bar.fill_amount(), 0.4f);
    EXPECT_TRUE(logged("fill amount is not a number", LogLevel::error));
}

}  // namespace
}  // namespace ui_tests
