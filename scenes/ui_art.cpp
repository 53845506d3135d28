/*
 * Paints the interface's pictures pixel by pixel with a small set of anti-aliased shapes. Each
 * picture function creates a texture, wraps a Painter around it and lays shapes from back to
 * front, so the order of the calls decides what covers what. Lookups by name come before any
 * painting, so a picture the assets still hold is returned as it is. The resulting shared pointers
 * go into a holder component, which keeps the textures in use as long as it lives.
 */
#include "scenes/ui_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/core/scene_object.h"
#include "engine/render/assets.h"

namespace scenes {

namespace {

using engine::Rgba8;
using engine::Texture;

// --- a small painter over a texture: shapes in texture pixels, soft edges one pixel wide

struct Painter {
    // Only borrowed: the texture must outlive the painter, which the picture functions ensure by
    // holding the shared pointer beside it.
    Texture& t;

    // Lays one colour over a pixel. The colour's own alpha is scaled by how much of the pixel the
    // shape covers, so all shapes get their soft edges here.
    void blend(int x, int y, Rgba8 c, float coverage) {
        // Shapes may run past the texture's borders, as the last building of a skyline does; those
        // pixels are dropped here.
        if (x < 0 || y < 0 || x >= t.width || y >= t.height || coverage <= 0) return;
        const float  a   = std::min(1.0f, coverage) * float(c.a) / 255.0f;
        const Rgba8  dst = t.pixel(x, y);
        // With a = 0.5, a channel of 100 under one of 200 becomes 150. Alpha adds up instead: 0.5
        // over 0.5 gives 0.75, stored as 191.
        const auto   mix = [a](std::uint8_t d, std::uint8_t s) { return std::uint8_t(std::lround(float(d) * (1 - a) + float(s) * a)); };
        const float  out_a = a + float(dst.a) / 255.0f * (1 - a);
        t.set_pixel(x, y, {mix(dst.r, c.r), mix(dst.g, c.g), mix(dst.b, c.b), std::uint8_t(std::lround(out_a * 255))});
    }
    void fill(Rgba8 c) {
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) t.set_pixel(x, y, c);
    }
    // Coverage is the area of the pixel inside the rectangle. From x0 = 10.25 to x1 = 12, pixel 10
    // is covered by 0.75 and pixel 11 fully; whole-number edges stay sharp.
    void rect(float x0, float y0, float x1, float y1, Rgba8 c) {
        for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
            for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) {
                const float cover_x = std::min(float(x + 1), x1) - std::max(float(x), x0);
                const float cover_y = std::min(float(y + 1), y1) - std::max(float(y), y0);
                // Each side is clamped before multiplying, because two negative covers would
                // otherwise give a positive area.
                blend(x, y, c, std::max(0.0f, cover_x) * std::max(0.0f, cover_y));
            }
    }
    // An ellipse centred at (cx, cy) with radii rx, ry.
    void ellipse(float cx, float cy, float rx, float ry, Rgba8 c) {
        // The box is one pixel larger on each side to take in the soft edge. Both radii must be
        // above zero, since they divide below.
        for (int y = int(cy - ry - 1); y <= int(cy + ry + 1); ++y)
            for (int x = int(cx - rx - 1); x <= int(cx + rx + 1); ++x) {
                const float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
                // Distance inside the edge: exact in pixels for a circle, an approximation scaled
                // by the shorter radius for an ellipse. Adding 0.5 gives a pixel centred on the
                // edge half coverage; 0.2 inside gives 0.7.
                const float d  = (1 - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry);
                blend(x, y, c, std::clamp(d + 0.5f, 0.0f, 1.0f));
            }
    }
    void circle(float cx, float cy, float r, Rgba8 c) { ellipse(cx, cy, r, r, c); }
    // A filled convex polygon given clockwise or counter-clockwise, sampled four times a pixel.
    void polygon(const std::vector<std::array<float, 2>>& p, Rgba8 c) {
        float lx = 1e9f, ly = 1e9f, hx = -1e9f, hy = -1e9f;
        for (const auto& v : p) lx = std::min(lx, v[0]), ly = std::min(ly, v[1]), hx = std::max(hx, v[0]), hy = std::max(hy, v[1]);
        // Even-odd test: counts the edges crossed by a ray going right from the point, an odd
        // count meaning inside. A horizontal edge has both ends on the same side of y, so it is
        // skipped before the division by its zero height.
        const auto inside = [&](float x, float y) {
            bool in = false;
            for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
                if ((p[i][1] > y) != (p[j][1] > y) && x < (p[j][0] - p[i][0]) * (y - p[i][1]) / (p[j][1] - p[i][1]) + p[i][0]) in = !in;
            return in;
        };
        for (int y = int(ly); y <= int(hy); ++y)
            for (int x = int(lx); x <= int(hx); ++x) {
                // Four samples at the quarter points, so coverage goes in steps of 0.25; three
                // hits give 0.75.
                int hits = 0;
                for (float sy : {0.25f, 0.75f})
                    for (float sx : {0.25f, 0.75f}) hits += inside(float(x) + sx, float(y) + sy);
                blend(x, y, c, float(hits) / 4);
            }
    }
    // A ring between radii r0 and r1, leaving out the angles where `gap` holds.
    void ring(float cx, float cy, float r0, float r1, Rgba8 c, const std::function<bool(float)>& gap = {}) {
        for (int y = int(cy - r1 - 1); y <= int(cy + r1 + 1); ++y)
            for (int x = int(cx - r1 - 1); x <= int(cx + r1 + 1); ++x) {
                const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
                const float d  = std::sqrt(dx * dx + dy * dy);
                // The angle is in radians from -pi to pi, growing clockwise on screen because y
                // runs downwards. A pixel is left out or kept whole, so the ends of a gap are not
                // softened. Without a gap function the ring is closed.
                if (gap && gap(std::atan2(dy, dx))) continue;
                // The nearer of the two rims decides the coverage, which softens the inside and
                // outside edges alike.
                blend(x, y, c, std::clamp(std::min(d - r0, r1 - d) + 0.5f, 0.0f, 1.0f));
            }
    }
};

// Alpha 0: whatever a picture leaves unpainted on this stays see-through.
constexpr Rgba8 kClear{0, 0, 0, 0};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kInk{30, 30, 38, 255};
constexpr Rgba8 kGold{250, 196, 40, 255};
constexpr Rgba8 kGoldDark{200, 140, 20, 255};

// Transparent by default, so that an icon has no square behind it; the avatars and flags pass a
// solid fill instead.
std::shared_ptr<Texture> canvas_of(const std::string& name, int w, int h, Rgba8 fill = kClear) {
    return std::make_shared<Texture>(name, w, h, fill);
}

// --- icons

std::shared_ptr<Texture> coin() {
    auto t = canvas_of("coin", 128, 128);
    Painter p{*t};
    // The gold disc is 8 pixels smaller in radius than the dark one, which leaves a dark rim
    // around the coin.
    p.circle(64, 64, 60, kGoldDark);
    p.circle(64, 64, 52, kGold);
    p.ring(64, 64, 40, 44, kGoldDark);
    p.rect(58, 36, 70, 92, kGoldDark);  // a bar across the middle, like a minted mark
    p.circle(50, 46, 8, {255, 240, 180, 200});
    return t;
}

// The reward points' icon: a five-pointed star.
std::shared_ptr<Texture> star() {
    // The centre lies at y 68 rather than 64 because a star reaches further up than down: its top
    // tip is at 8 and its two lowest tips near 116.5.
    auto    t = canvas_of("star", 128, 128);
    Painter p{*t};
    std::vector<std::array<float, 2>> points;
    for (int k = 0; k < 10; ++k) {
        // Even corners are the tips and odd ones the notches between them. The angle starts
        // straight up at -90 degrees and advances 36 degrees a corner, so k = 0 lands on (64, 8).
        const float r = k % 2 == 0 ? 60.0f : 25.0f;
        const float a = -1.5707963f + float(k) * 0.6283185f;
        points.push_back({64 + r * std::cos(a), 68 + r * std::sin(a)});
    }
    // The star is not convex: it is drawn as a pentagon and five points.
    std::vector<std::array<float, 2>> inner;
    for (int k = 1; k < 10; k += 2) inner.push_back(points[std::size_t(k)]);
    p.polygon(inner, {250, 200, 40, 255});
    // Each point is a triangle of a tip and the notches on either side. For k = 0 these are
    // corners 9, 0 and 1; k + 1 needs no wrap, as k stops at 8.
    for (int k = 0; k < 10; k += 2)
        p.polygon({points[std::size_t((k + 9) % 10)], points[std::size_t(k)], points[std::size_t(k + 1)]}, {250, 200, 40, 255});
    return t;
}

std::shared_ptr<Texture> chest() {
    auto t = canvas_of("chest", 128, 128);
    Painter p{*t};
    p.rect(14, 50, 114, 112, {130, 78, 36, 255});
    // The lid is an ellipse centred on the body's top edge, rising to y 24. The seam, the lock and
    // the band come after it, so they lie on top.
    p.ellipse(64, 50, 50, 26, {150, 92, 44, 255});
    p.rect(14, 50, 114, 60, {95, 55, 25, 255});
    p.rect(56, 44, 72, 78, kGold);
    p.rect(14, 84, 114, 92, kGoldDark);
    return t;
}

std::shared_ptr<Texture> spinner() {
    auto t = canvas_of("spinner", 128, 128);
    Painter p{*t};
    // fmod keeps the sign of its input, so 7 is added to move the angles to about 3.86..10.14, all
    // positive. The first 0.35 of every 1.2 radians is then left open, which breaks the ring into
    // separate arcs.
    p.ring(64, 64, 40, 56, kWhite, [](float angle) { return std::fmod(angle + 7.0f, 1.2f) < 0.35f; });
    return t;
}

// The profile's mark on the picked picture: a green frame with a tick in its corner.
std::shared_ptr<Texture> choice_mark() {
    auto    t = canvas_of("choice_mark", 128, 128);
    Painter p{*t};
    constexpr Rgba8 kGreen{60, 220, 90, 255};
    p.rect(0, 0, 128, 8, kGreen);
    p.rect(0, 120, 128, 128, kGreen);
    p.rect(0, 0, 8, 128, kGreen);
    p.rect(120, 0, 128, 128, kGreen);
    p.circle(104, 104, 20, kGreen);
    // The outline bends inwards at (102, 106); the crossing test in polygon fills such a shape
    // too.
    p.polygon({{92, 104}, {96, 100}, {102, 106}, {114, 94}, {118, 98}, {102, 114}}, kWhite);
    return t;
}

// --- avatar faces: skin, hair, background and a feature each (cap, long hair, beard, glasses)

struct Face {
    Rgba8 background, skin, hair, shirt;
    // 0 is the cap, 1 the long hair, 2 the beard and 3 the glasses.
    int   feature;
};

std::shared_ptr<Texture> avatar(int i) {
    static constexpr std::array<Face, kAvatarPictures> kFaces{{
        {{70, 130, 220, 255}, {240, 200, 160, 255}, {60, 40, 30, 255}, {220, 60, 60, 255}, 0},
        {{230, 120, 60, 255}, {200, 150, 110, 255}, {20, 20, 25, 255}, {60, 160, 90, 255}, 1},
        {{90, 180, 110, 255}, {150, 100, 70, 255}, {35, 25, 20, 255}, {240, 200, 60, 255}, 2},
        {{150, 90, 200, 255}, {250, 215, 185, 255}, {230, 190, 80, 255}, {40, 70, 150, 255}, 3},
    }};
    // Not range-checked: i must be from 0 to kAvatarPictures - 1.
    const Face& f = kFaces[std::size_t(i)];
    auto        t = canvas_of("avatar_" + std::to_string(i), 128, 128, f.background);
    Painter     p{*t};
    p.ellipse(64, 128, 50, 30, f.shirt);                        // shoulders
    // Must come before the face. Its radii are 10 pixels larger than the face's, so it shows as a
    // border around it; drawn later it would hide the skin.
    if (f.feature == 1) p.ellipse(64, 70, 40, 46, f.hair);      // long hair behind the face
    p.rect(56, 84, 72, 104, f.skin);                            // neck
    p.ellipse(64, 62, 30, 36, f.skin);                          // face
    if (f.feature == 0) {                                       // a cap with its peak
        p.ellipse(64, 36, 34, 18, f.shirt);
        p.rect(30, 36, 98, 44, f.shirt);
        p.rect(60, 40, 104, 46, f.shirt);
    } else {
        p.ellipse(64, 34, 32, 14, f.hair);                      // hair on top
    }
    p.circle(53, 60, 4, kInk);                                  // eyes
    p.circle(75, 60, 4, kInk);
    if (f.feature == 3) {                                       // glasses
        p.ring(53, 60, 8, 10, kInk);
        p.ring(75, 60, 8, 10, kInk);
        p.rect(62, 58, 66, 61, kInk);
    }
    // Drawn over the face but before the mouth, which lies inside the beard's area and would
    // otherwise disappear.
    if (f.feature == 2) p.ellipse(64, 88, 22, 12, f.hair);      // beard
    p.rect(56, 80, 72, 83, {150, 60, 60, 255});                 // mouth
    return t;
}

// --- flags: stripes, a cross, a disc, a diagonal

std::shared_ptr<Texture> flag(int i) {
    auto    t = canvas_of("flag_" + std::to_string(i), 128, 128, {40, 40, 48, 255});
    Painter p{*t};
    const float top = 24, bottom = 104;  // the flag's cloth, 3:2, on a dark square
    switch (i) {
        case 0:  // three vertical bands
            p.rect(4, top, 44, bottom, {30, 80, 200, 255});
            p.rect(44, top, 84, bottom, kWhite);
            p.rect(84, top, 124, bottom, {210, 40, 50, 255});
            break;
        case 1:  // three horizontal bands
            p.rect(4, top, 124, top + 27, {20, 20, 20, 255});
            p.rect(4, top + 27, 124, top + 54, {220, 30, 40, 255});
            // This band runs to the cloth's bottom edge and is 26 pixels high against 27 for the
            // others, since 80 does not divide by three.
            p.rect(4, top + 54, 124, bottom, {250, 200, 30, 255});
            break;
        case 2:  // a cross
            p.rect(4, top, 124, bottom, {200, 30, 45, 255});
            p.rect(38, top, 54, bottom, kWhite);
            p.rect(4, 56, 124, 72, kWhite);
            break;
        default:  // a disc on a field
            p.rect(4, top, 124, bottom, {0, 130, 80, 255});
            p.circle(64, 64, 24, {250, 210, 40, 255});
            break;
    }
    return t;
}

// --- the splash: the logo and five slides showing what the game holds

// A city skyline in silhouette along the bottom of the picture.
void skyline(Painter& p, int w, int h, Rgba8 colour, unsigned seed) {
    // Buildings are placed from left to right until the width is used up; the last may run over
    // the right edge, where blend clips it. The seed alone decides the sizes, so a slide looks the
    // same on every run.
    float x = 0;
    while (x < float(w)) {
        // One step of a linear congruential generator; unsigned overflow wraps by definition.
        // Different bits of the result feed the width, the height and the windows.
        seed = seed * 1103515245u + 12345u;
        // Width is 30 to 79 pixels, of which the last 4 stay empty as a gap. Height is 25 to 64
        // percent of h.
        const float bw = 30 + float((seed >> 8) % 50);
        const float bh = float(h) * (0.25f + float((seed >> 16) % 40) / 100.0f);
        p.rect(x, float(h) - bh, x + bw - 4, float(h), colour);
        // The limits keep a window of 6 by 9 pixels inside the wall: the last row starts more than
        // 12 pixels above the bottom. The modulo test leaves some windows dark.
        for (float wy = float(h) - bh + 10; wy < float(h) - 12; wy += 18)
            for (float wx = x + 6; wx < x + bw - 12; wx += 14)
                if (((seed >> 4) + unsigned(wx + wy)) % 3 != 0) p.rect(wx, wy, wx + 6, wy + 9, {255, 220, 120, 200});
        x += bw;
    }
}

// A car from the side: body, cabin, windows and two wheels.
void side_car(Painter& p, float x, float y, float s, Rgba8 paint) {
    // x is the car's left end and s scales everything: the body is 120 * s long. The wheels reach
    // 6 * s below y, so with y = 276 and s = 1.4 they end at about 284.
    p.rect(x, y - 26 * s, x + 120 * s, y - 6 * s, paint);
    p.polygon({{x + 28 * s, y - 26 * s}, {x + 42 * s, y - 44 * s}, {x + 86 * s, y - 44 * s}, {x + 100 * s, y - 26 * s}}, paint);
    p.polygon({{x + 36 * s, y - 27 * s}, {x + 46 * s, y - 40 * s}, {x + 62 * s, y - 40 * s}, {x + 62 * s, y - 27 * s}}, {180, 220, 250, 255});
    p.polygon({{x + 66 * s, y - 27 * s}, {x + 66 * s, y - 40 * s}, {x + 82 * s, y - 40 * s}, {x + 92 * s, y - 27 * s}}, {180, 220, 250, 255});
    for (float wx : {x + 26 * s, x + 94 * s}) {
        p.circle(wx, y - 6 * s, 12 * s, kInk);
        p.circle(wx, y - 6 * s, 5 * s, {170, 170, 180, 255});
    }
}

std::shared_ptr<Texture> logo() {
    auto    t = canvas_of("streetline_logo", 520, 220);
    Painter p{*t};
    p.polygon({{60, 200}, {230, 30}, {290, 30}, {460, 200}}, {50, 52, 60, 255});  // a road to the horizon
    for (float y = 50; y < 200; y += 36) {
        // The dashes widen towards the viewer as the road does: half a width is about 3.6 pixels
        // at y = 50 and 7.8 at y = 194.
        const float half = 3 + (y - 30) / 34;
        p.rect(260 - half, y, 260 + half, y + 18, {250, 210, 60, 255});
    }
    side_car(p, 300, 200, 1.2f, {230, 70, 40, 255});
    return t;
}

std::shared_ptr<Texture> slide(int i) {
    constexpr int w = kSlideWidth, h = kSlideHeight;
    static constexpr std::array<std::array<Rgba8, 2>, kSplashSlides> kSkies{{
        {{{40, 30, 80, 255}, {240, 120, 80, 255}}},   // dusk over the city
        {{{60, 140, 220, 255}, {180, 220, 250, 255}}},  // a day's drive
        {{{20, 24, 50, 255}, {70, 60, 120, 255}}},    // night missions
        {{{90, 170, 230, 255}, {200, 230, 250, 255}}},  // the helicopter
        {{{40, 90, 60, 255}, {120, 180, 110, 255}}},  // rewards
    }};
    const auto& sky = kSkies[std::size_t(i)];
    // The gradient takes channels from 0 to 1, so the byte colours are divided by 255. The name
    // must match the one the splash scene gives its picture.
    auto        t   = Texture::gradient("splash" + std::to_string(i), w, h, {sky[0].r / 255.0f, sky[0].g / 255.0f, sky[0].b / 255.0f, 1},
                                        {sky[1].r / 255.0f, sky[1].g / 255.0f, sky[1].b / 255.0f, 1});
    Painter p{*t};
    switch (i) {
        case 0:
            // Painted before the skyline, so that a tall building can stand in front of it.
            p.circle(400, 90, 34, {255, 200, 120, 255});
            skyline(p, w, h, {25, 20, 45, 255}, 7);
            break;
        case 1:
            // Passing h - 60 as the height puts the buildings' feet at the road's upper edge.
            skyline(p, w, h - 60, {90, 110, 140, 255}, 3);
            p.rect(0, h - 60, w, h, {60, 62, 70, 255});
            for (float x = 10; x < w; x += 60) p.rect(x, h - 33, x + 30, h - 27, {240, 220, 120, 255});
            side_car(p, 170, h - 12, 1.4f, {40, 110, 230, 255});
            break;
        case 2:
            p.circle(90, 60, 22, {240, 240, 220, 255});
            skyline(p, w, h, {15, 15, 30, 255}, 11);
            for (float x : {200.0f, 300.0f}) {  // two figures under a street lamp
                p.circle(x, h - 98, 10, kInk);
                p.rect(x - 8, h - 88, x + 8, h - 50, kInk);
                p.rect(x - 8, h - 50, x - 2, h - 20, kInk);
                p.rect(x + 2, h - 50, x + 8, h - 20, kInk);
            }
            p.rect(250, h - 170, 254, h - 20, {60, 60, 70, 255});
            p.circle(252, h - 172, 9, {255, 230, 150, 255});
            break;
        case 3: {
            skyline(p, w, h, {70, 90, 120, 255}, 5);
            const float cx = 250, cy = 110;  // a helicopter
            p.ellipse(cx, cy, 60, 28, {220, 60, 50, 255});
            p.rect(cx + 40, cy - 6, cx + 140, cy + 4, {220, 60, 50, 255});
            p.rect(cx + 130, cy - 22, cx + 138, cy + 4, {220, 60, 50, 255});
            p.ellipse(cx - 22, cy - 4, 22, 14, {180, 220, 250, 255});
            p.rect(cx - 110, cy - 40, cx + 110, cy - 35, kInk);
            p.rect(cx - 3, cy - 40, cx + 3, cy - 26, kInk);
            p.rect(cx - 40, cy + 34, cx + 40, cy + 38, kInk);
            break;
        }
        default:
            for (int k = 0; k < 7; ++k) {  // a stack of coins beside a chest
                // The stack is painted from the bottom up, each coin 16 pixels higher and
                // overlapping the one below. The dark ellipse sits 4 pixels lower than the gold
                // one and shows as the coin's edge.
                const float y = float(h) - 40 - float(k) * 16;
                p.ellipse(170, y, 50, 14, kGoldDark);
                p.ellipse(170, y - 4, 50, 14, kGold);
            }
            p.rect(280, h - 130, 420, h - 30, {130, 78, 36, 255});
            p.ellipse(350, h - 130, 70, 34, {150, 92, 44, 255});
            p.rect(340, h - 140, 360, h - 100, kGold);
            break;
    }
    return t;
}

std::shared_ptr<Texture> menu_backdrop() {
    return Texture::gradient("menu_background", 4, 256, {0.10f, 0.16f, 0.30f, 1}, {0.02f, 0.03f, 0.06f, 1});
}

// The name asked for must equal the name the maker gives its texture; otherwise the lookup would
// miss and the picture would be painted again on each call.
std::shared_ptr<Texture> held_or_made(const std::string& name, const std::function<std::shared_ptr<Texture>()>& make) {
    if (auto found = engine::assets().texture(name)) return found;
    return engine::assets().add_texture(make());
}

}  // namespace

// Gives 20 pictures, found or newly made. The caller shares ownership of them through the returned
// pointers.
std::vector<std::shared_ptr<Texture>> make_ui_art() {
    std::vector<std::shared_ptr<Texture>> all;
    all.push_back(held_or_made("coin", coin));
    all.push_back(held_or_made("chest", chest));
    all.push_back(held_or_made("star", star));
    all.push_back(held_or_made("spinner", spinner));
    all.push_back(held_or_made("choice_mark", choice_mark));
    all.push_back(held_or_made("streetline_logo", logo));
    all.push_back(held_or_made("menu_background", menu_backdrop));
    for (int i = 0; i < kAvatarPictures; ++i) all.push_back(held_or_made("avatar_" + std::to_string(i), [i] { return avatar(i); }));
    for (int i = 0; i < kFlagPictures; ++i) all.push_back(held_or_made("flag_" + std::to_string(i), [i] { return flag(i); }));
    for (int i = 0; i < kSplashSlides; ++i) all.push_back(held_or_made("splash" + std::to_string(i), [i] { return slide(i); }));
    return all;
}

void hold_ui_art(engine::SceneObject& object) { object.add<UiArtHolder>().pictures = make_ui_art(); }

}  // namespace scenes
