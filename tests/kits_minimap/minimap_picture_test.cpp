// The painted minimap's shapes against a plain reference: a line covers exactly the pixels whose
// centres lie within half its width of the segment, the frame exactly the border strips, and a
// fill every pixel, whatever shortcuts the painter takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/texture.h"
#include "kits/minimap/minimap_picture.h"

using engine::Vec2;
using engine::Vec4;
using kits::minimap::MinimapPicture;

namespace {

constexpr int kSize = 64;
const Vec4    kGround{0.1f, 0.2f, 0.3f, 1};
const Vec4    kInk{1, 0, 0, 1};

// The ground's red of 0.1 comes to about 26 of 255, well clear of the full red of kInk, so inked()
// can tell the two apart by the red byte alone.
engine::Texture blank(int width = kSize, int height = kSize) {
    engine::Texture t("test map", width, height);
    MinimapPicture(t).fill(kGround);
    return t;
}

bool inked(const engine::Texture& t, int x, int y) {
    // Four bytes to a pixel, rows one after another, red first. Pixel (2, 1) of a 64-wide texture
    // starts at byte (1 * 64 + 2) * 4 = 264.
    return t.pixels[(std::size_t(y) * std::size_t(t.width) + std::size_t(x)) * 4] == 255;
}

// Pixels by the definition: centre within half the width of the segment (in pixels).
std::vector<bool> reference_line(const engine::Texture& t, const Vec2& from, const Vec2& to, float width) {
    // The cast satisfies the painter's constructor. Just to_pixels() is called on it here, so that
    // the reference and the painter share one mapping from map points to pixels.
    MinimapPicture     p(const_cast<engine::Texture&>(t));
    const Vec2         a = p.to_pixels(from), b = p.to_pixels(to);
    std::vector<bool>  out(std::size_t(t.width * t.height));
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const Vec2  c(float(x) + 0.5f, float(y) + 0.5f);
            const Vec2  ab = b - a;
            const float ll = glm::dot(ab, ab);
            // Clamping k to the segment gives the line round ends. A segment of no length, as in
            // the "a dot" case, would divide by zero, so k stays 0 and the shape is a disc around
            // a.
            const float k  = ll > 1e-6f ? std::clamp(glm::dot(c - a, ab) / ll, 0.0f, 1.0f) : 0.0f;
            out[std::size_t(y * t.width + x)] = glm::length(c - (a + ab * k)) <= width * 0.5f;
        }
    return out;
}

}  // namespace

TEST(MinimapPictureTest, LinesCoverExactlyThePixelsWithinHalfTheirWidth) {
    struct Case {
        const char* name;
        Vec2        from, to;
        float       width;
    };
    // Widths are in pixels, ends in map units. The 0.4 line reaches 0.2 to either side, less than
    // the spacing of pixel centres, so gaps in it are correct.
    const Case cases[] = {
        {"level", {-0.8f, 0.1f}, {0.7f, 0.1f}, 5},
        {"upright", {0.2f, -0.9f}, {0.2f, 0.9f}, 3},
        {"diagonal", {-0.9f, -0.9f}, {0.9f, 0.8f}, 7},
        {"steep", {-0.1f, -1.0f}, {0.05f, 1.0f}, 2},
        {"shallow", {-1.0f, -0.2f}, {1.0f, -0.15f}, 1.5f},
        {"a dot", {0.3f, 0.3f}, {0.3f, 0.3f}, 9},
        {"wider than long", {0.0f, 0.0f}, {0.05f, 0.02f}, 20},
        {"out past the edges", {-2.0f, -1.5f}, {2.5f, 1.7f}, 6},
        {"wholly off the picture", {1.5f, 1.5f}, {2.0f, 1.2f}, 4},
        {"thin", {-0.6f, 0.7f}, {0.6f, -0.4f}, 0.4f},
    };
    for (const Case& c : cases) {
        engine::Texture t = blank();
        MinimapPicture(t).line(c.from, c.to, c.width, kInk);
        const std::vector<bool> expected = reference_line(t, c.from, c.to, c.width);
        // Mismatches are counted over the whole picture, so a wrong shape gives one failure with
        // its name and size instead of thousands.
        int differing = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) differing += inked(t, x, y) != expected[std::size_t(y * kSize + x)];
        EXPECT_EQ(differing, 0) << c.name;
    }
}

TEST(MinimapPictureTest, FillAndFrameCoverTheirPixelsOnly) {
    // In 7x5 with border 2 just three pixels stay ground (x 2 to 4, y 2). In 5x9 with border 4 the
    // strips overlap and cover everything, and border 0 must paint nothing.
    for (const auto& [width, height, border] : {std::tuple{64, 64, 3}, {7, 5, 2}, {5, 9, 4}, {1, 1, 1}, {6, 4, 0}}) {
        engine::Texture t = blank(width, height);
        const engine::Rgba8 ground = engine::to_rgba8(kGround);
        for (std::size_t i = 0; i < t.pixels.size(); i += 4)
            ASSERT_TRUE(t.pixels[i] == ground.r && t.pixels[i + 1] == ground.g && t.pixels[i + 2] == ground.b &&
                        t.pixels[i + 3] == ground.a)
                << width << "x" << height << " pixel " << i / 4;
        MinimapPicture(t).frame(float(border), kInk);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool edge = x < border || y < border || x >= width - border || y >= height - border;
                EXPECT_EQ(inked(t, x, y), edge) << width << "x" << height << " border " << border << " at " << x << "," << y;
            }
    }
}
