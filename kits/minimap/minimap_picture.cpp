#include "kits/minimap/minimap_picture.h"

#include <algorithm>
#include <cmath>

namespace kits::minimap {

namespace {

float distance_to_segment(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b) {
    const engine::Vec2 ab = b - a;
    const float        ll = glm::dot(ab, ab);
    const float        t  = ll > 1e-6f ? std::clamp(glm::dot(p - a, ab) / ll, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float cross(const engine::Vec2& a, const engine::Vec2& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

engine::Vec2 MinimapPicture::to_pixels(const engine::Vec2& p) const {
    return {(p.x + 1) * 0.5f * float(texture_.width), (1 - p.y) * 0.5f * float(texture_.height)};
}

engine::Vec2 MinimapPicture::pinned_inside(const engine::Vec2& at, float margin) {
    const float reach = std::max(std::abs(at.x), std::abs(at.y));
    const float edge  = 1 - margin;
    return reach > edge ? at * (edge / reach) : at;
}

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

void MinimapPicture::fill(const engine::Vec4& colour) {
    const engine::Rgba8 c = engine::to_rgba8(colour);
    texture_.pixels.resize(std::size_t(texture_.width) * std::size_t(texture_.height) * 4);
    for (std::size_t i = 0; i < texture_.pixels.size(); i += 4) {
        texture_.pixels[i] = c.r, texture_.pixels[i + 1] = c.g, texture_.pixels[i + 2] = c.b, texture_.pixels[i + 3] = c.a;
    }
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
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (distance_to_segment({float(x) + 0.5f, float(y) + 0.5f}, a, b) <= half) blend(x, y, c);
}

void MinimapPicture::dot(const engine::Vec2& at, float radius_px, const engine::Vec4& colour) { line(at, at, radius_px * 2, colour); }

void MinimapPicture::arrow(const engine::Vec2& at, const engine::Vec2& towards, float length_px, const engine::Vec4& colour) {
    if (glm::length(towards) < 1e-5f) return;
    const engine::Rgba8 c   = engine::to_rgba8(colour);
    const engine::Vec2  dir = glm::normalize(engine::Vec2(towards.x, -towards.y));  // pixel rows run down
    const engine::Vec2  side(-dir.y, dir.x);
    const engine::Vec2  centre = to_pixels(at);
    const engine::Vec2  tip    = centre + dir * (length_px * 0.6f);
    const engine::Vec2  left   = centre - dir * (length_px * 0.4f) + side * (length_px * 0.45f);
    const engine::Vec2  right  = centre - dir * (length_px * 0.4f) - side * (length_px * 0.45f);
    const engine::Vec2  notch  = centre - dir * (length_px * 0.15f);
    const int x0 = std::max(0, int(centre.x - length_px)), x1 = std::min(texture_.width - 1, int(centre.x + length_px));
    const int y0 = std::max(0, int(centre.y - length_px)), y1 = std::min(texture_.height - 1, int(centre.y + length_px));
    // Two triangles, tip-left-notch and tip-notch-right: an arrow head with a notched back.
    auto inside = [](const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& d) {
        const float s1 = cross(b - a, p - a), s2 = cross(d - b, p - b), s3 = cross(a - d, p - d);
        return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const engine::Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            if (inside(p, tip, left, notch) || inside(p, tip, notch, right)) blend(x, y, c);
        }
}

void MinimapPicture::frame(float width_px, const engine::Vec4& colour) {
    const engine::Rgba8 c = engine::to_rgba8(colour);
    const int           w = int(width_px);
    for (int y = 0; y < texture_.height; ++y)
        for (int x = 0; x < texture_.width; ++x)
            if (x < w || y < w || x >= texture_.width - w || y >= texture_.height - w) blend(x, y, c);
}

}  // namespace kits::minimap
