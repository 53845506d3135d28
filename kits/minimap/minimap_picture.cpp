/*
 * Rasterises flat shapes into the texture's RGBA bytes on the CPU. Points arrive in map space,
 * to_pixels turns them into pixel space, and each shape then tests pixel centres inside a box
 * clipped to the texture. The pixels that pass go through blend, so shapes drawn later cover or
 * tint earlier ones. fill has to come first: it gives the byte buffer its full size, and blend
 * indexes that buffer by the texture's width and height without looking at its length.
 */
#include "kits/minimap/minimap_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace kits::minimap {

namespace {

// Projects p onto the line through a and b, then clamps t to 0..1 so that beyond an end the
// distance is measured to the end point itself; this is what rounds the ends of a line. When a and
// b coincide, t stays 0 instead of dividing by zero, and the result is the distance to a.
float distance_to_segment(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b) {
    const engine::Vec2 ab = b - a;
    const float        ll = glm::dot(ab, ab);
    const float        t  = ll > 1e-6f ? std::clamp(glm::dot(p - a, ab) / ll, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// The sign tells which side of direction a the vector b lies on; arrow uses it for its triangle
// test.
float cross(const engine::Vec2& a, const engine::Vec2& b) { return a.x * b.y - a.y * b.x; }

// The x range (min, max) of the segment's points within `reach` of the row's centre height, or
// none: a pixel within `reach` of the segment has its nearest segment point in that range. The
// band is widened a little so that rounding never drops a pixel on the edge.
std::optional<engine::Vec2> row_span(const engine::Vec2& a, const engine::Vec2& b, float row_y, float reach) {
    // For a = (10, 10), b = (30, 20), row_y 15 and reach 2, the band is 2.01, t runs from 0.299 to
    // 0.701, and the returned x range is about 15.98 to 24.02.
    const float band = reach + 0.01f;
    const float dy   = b.y - a.y;
    // A level segment would divide by almost zero below, so the row gets either its whole x range
    // or nothing.
    if (std::abs(dy) < 1e-6f) {
        if (std::abs(a.y - row_y) > band) return std::nullopt;
        return engine::Vec2(std::min(a.x, b.x), std::max(a.x, b.x));
    }
    const float t1 = (row_y - band - a.y) / dy, t2 = (row_y + band - a.y) / dy;
    const float lo = std::max(0.0f, std::min(t1, t2)), hi = std::min(1.0f, std::max(t1, t2));
    if (lo > hi) return std::nullopt;
    const float xa = a.x + (b.x - a.x) * lo, xb = a.x + (b.x - a.x) * hi;
    return engine::Vec2(std::min(xa, xb), std::max(xa, xb));
}

}  // namespace

// Rows run down while map y runs up, hence 1 - p.y. On a 200 by 200 texture (0, 0) lands on (100,
// 100) and (-1, 1) on (0, 0).
engine::Vec2 MinimapPicture::to_pixels(const engine::Vec2& p) const {
    return {(p.x + 1) * 0.5f * float(texture_.width), (1 - p.y) * 0.5f * float(texture_.height)};
}

// Both axes are scaled by the same factor, which keeps the direction from the centre. With margin
// 0.06 the point (2, 1) has reach 2 and edge 0.94, so it becomes (0.94, 0.47).
engine::Vec2 MinimapPicture::pinned_inside(const engine::Vec2& at, float margin) {
    const float reach = std::max(std::abs(at.x), std::abs(at.y));
    const float edge  = 1 - margin;
    return reach > edge ? at * (edge / reach) : at;
}

// Pixels outside the texture are dropped here. A colour of 200 with alpha 128 over 100 gives (200
// * 128 + 100 * 127) / 255 = 150; the stored alpha only ever rises, so a translucent shape never
// makes an opaque ground see-through.
void MinimapPicture::blend(int x, int y, const engine::Rgba8& c) {
    if (x < 0 || y < 0 || x >= texture_.width || y >= texture_.height) return;
    std::uint8_t* px = &texture_.pixels[(std::size_t(y) * std::size_t(texture_.width) + std::size_t(x)) * 4];
    if (c.a == 255) {
        px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 255;
        return;
    }
    const int a = c.a;
    px[0] = std::uint8_t((c.r * a + px[0] * (255 - a)) / 255);
    px[1] = std::uint8_t((c.g * a + px[1] * (255 - a)) / 255);
    px[2] = std::uint8_t((c.b * a + px[2] * (255 - a)) / 255);
    px[3] = std::uint8_t(std::max<int>(px[3], a));
}

// One pixel's four bytes, then the rest by doubling copies: a clear costs a few block copies.
void MinimapPicture::fill(const engine::Vec4& colour) {
    const engine::Rgba8 c = engine::to_rgba8(colour);
    auto&               px = texture_.pixels;
    px.resize(std::size_t(texture_.width) * std::size_t(texture_.height) * 4);
    if (px.empty()) return;
    px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
    // The min trims the last copy: 40 bytes are filled by copies of 4, 8, 16 and finally 8.
    for (std::size_t done = 4; done < px.size(); done *= 2)
        std::copy_n(px.begin(), std::min(done, px.size() - done), px.begin() + std::ptrdiff_t(done));
}

void MinimapPicture::line(const engine::Vec2& from, const engine::Vec2& to, float width_px, const engine::Vec4& colour) {
    const engine::Rgba8 c    = engine::to_rgba8(colour);
    const engine::Vec2  a    = to_pixels(from);
    const engine::Vec2  b    = to_pixels(to);
    const float         half = width_px * 0.5f;
    const int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - half)));
    const int x1 = std::min(texture_.width - 1, int(std::ceil(std::max(a.x, b.x) + half)));
    const int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - half)));
    const int y1 = std::min(texture_.height - 1, int(std::ceil(std::max(a.y, b.y) + half)));
    for (int y = y0; y <= y1; ++y) {
        // Only the stretch of the row near the segment is tested, pixel by pixel as before.
        const auto span = row_span(a, b, float(y) + 0.5f, half);
        if (!span) continue;
        // The span holds points of the segment, so it is widened by the half width to cover the
        // pixels around them, plus one for rounding. The distance test still decides, so extra
        // width costs time but paints nothing more.
        const int sx0 = std::max(x0, int(std::floor(span->x - half)) - 1);
        const int sx1 = std::min(x1, int(std::ceil(span->y + half)) + 1);
        for (int x = sx0; x <= sx1; ++x)
            if (distance_to_segment({float(x) + 0.5f, float(y) + 0.5f}, a, b) <= half) blend(x, y, c);
    }
}

// A segment of no length leaves only the round ends, which form a disc.
void MinimapPicture::dot(const engine::Vec2& at, float radius_px, const engine::Vec4& colour) { line(at, at, radius_px * 2, colour); }

void MinimapPicture::arrow(const engine::Vec2& at, const engine::Vec2& towards, float length_px, const engine::Vec4& colour) {
    // A zero direction cannot be normalised, so no arrow is drawn.
    if (glm::length(towards) < 1e-5f) return;
    const engine::Rgba8 c   = engine::to_rgba8(colour);
    const engine::Vec2  dir = glm::normalize(engine::Vec2(towards.x, -towards.y));  // pixel rows run down
    const engine::Vec2  side(-dir.y, dir.x);
    const engine::Vec2  centre = to_pixels(at);
    // The tip and the back corners together span length_px: for 30 the tip is 18 ahead, the
    // corners 12 behind and 13.5 to each side, and the notch 4.5 behind.
    const engine::Vec2  tip    = centre + dir * (length_px * 0.6f);
    const engine::Vec2  left   = centre - dir * (length_px * 0.4f) + side * (length_px * 0.45f);
    const engine::Vec2  right  = centre - dir * (length_px * 0.4f) - side * (length_px * 0.45f);
    const engine::Vec2  notch  = centre - dir * (length_px * 0.15f);
    const int x0 = std::max(0, int(centre.x - length_px)), x1 = std::min(texture_.width - 1, int(centre.x + length_px));
    const int y0 = std::max(0, int(centre.y - length_px)), y1 = std::min(texture_.height - 1, int(centre.y + length_px));
    // Two triangles, tip-left-notch and tip-notch-right: an arrow head with a notched back.
    auto inside = [](const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& d) {
        // Accepting all signs positive or all negative makes the test independent of the order in
        // which the corners are given.
        const float s1 = cross(b - a, p - a), s2 = cross(d - b, p - b), s3 = cross(a - d, p - d);
        return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const engine::Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            // One test for both triangles, so a pixel on their shared edge is blended once and a
            // translucent arrow shows no seam.
            if (inside(p, tip, left, notch) || inside(p, tip, notch, right)) blend(x, y, c);
        }
}

// The border strips only: each pixel within `width_px` of an edge is blended once.
void MinimapPicture::frame(float width_px, const engine::Vec4& colour) {
    const engine::Rgba8 c = engine::to_rgba8(colour);
    const int           w = int(width_px);
    for (int y = 0; y < texture_.height; ++y) {
        const bool whole_row = y < w || y >= texture_.height - w;
        if (whole_row) {
            for (int x = 0; x < texture_.width; ++x) blend(x, y, c);
            continue;
        }
        const int left = std::min(w, texture_.width);
        for (int x = 0; x < left; ++x) blend(x, y, c);
        // Starting no earlier than `left` keeps the strips from overlapping on a narrow texture:
        // with width 5 and w 3 the right strip starts at 3, not 2.
        for (int x = std::max(left, texture_.width - w); x < texture_.width; ++x) blend(x, y, c);
    }
}

}  // namespace kits::minimap
