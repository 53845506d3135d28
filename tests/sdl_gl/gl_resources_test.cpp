/*
 * Checks the halving of RGBA byte images, as needed for making a smaller copy of a texture. Small
 * pictures with known bytes go in, and the returned bytes must match exactly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/platform/sdl_gl/gl_resources.h"

namespace {

using engine::gl::halve_rgba;
using Pixels = std::vector<std::uint8_t>;

TEST(HalveRgbaTest, EachPixelIsTheRoundedMeanOfTheTwoByTwoItCovers) {
    // 2 × 2: one pixel, every channel averaged on its own, halves rounded up.
    const Pixels square{0, 10, 255, 1,   1, 20, 255, 2,   2, 30, 0, 3,   3, 40, 0, 4};
    // The red sum is 0 + 1 + 2 + 3 = 6, so 1.5 becomes 2; the blue sum is 510, so 127.5 becomes
    // 128.
    EXPECT_EQ(halve_rgba(square.data(), 2, 2), (Pixels{2, 25, 128, 3}));
    // 4 × 2: two pixels, the left and the right halves.
    const Pixels wide{0, 0, 0, 0,   0, 0, 0, 0,   200, 200, 200, 200,   200, 200, 200, 200,
                      0, 0, 0, 0,   0, 0, 0, 0,   100, 100, 100, 100,   100, 100, 100, 100};
    EXPECT_EQ(halve_rgba(wide.data(), 4, 2), (Pixels{0, 0, 0, 0, 150, 150, 150, 150}));
}

TEST(HalveRgbaTest, OneWideSidesStayOnePixelAndOddSidesDropTheirLastRow) {
    struct Case {
        int    width, height;
        Pixels pixels, expected;
    };
    // A side of one stays one, so 1 × 2 averages only its two rows. In 3 × 1 the last pixel, 255,
    // must leave no trace in the 20.
    const std::vector<Case> cases{
        {1, 1, {9, 8, 7, 6}, {9, 8, 7, 6}},
        {1, 2, {10, 10, 10, 10, 20, 20, 20, 20}, {15, 15, 15, 15}},
        {3, 1, {10, 10, 10, 10, 30, 30, 30, 30, 255, 255, 255, 255}, {20, 20, 20, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(halve_rgba(c.pixels.data(), c.width, c.height), c.expected) << c.width << " x " << c.height;
}

}  // namespace
