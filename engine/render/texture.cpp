/*
 * Builds RGBA8 images in memory, either generated or decoded from a file. The patterned generators
 * construct a filled texture, then repaint it through set_pixel, looping over the texture's own
 * width and height because the constructor may have clamped the requested size. Float colours pass
 * through to_rgba8 first. Loading reports failure in its result instead of clamping.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <stb_image.h>

namespace engine {

namespace {
int side(int v) { return std::clamp(v, 1, Texture::kMaxSide); }
std::uint8_t channel(float v) {
    // NaN and both infinities become 0, so +infinity gives 0 and not 255. Finite values are
    // clamped and rounded: 0.5 gives 127.5, stored as 128.
    if (!std::isfinite(v)) v = 0;
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}
}  // namespace

Rgba8 to_rgba8(const Vec4& c) { return Rgba8{channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

Texture::Texture(std::string texture_name, int w, int h, Rgba8 fill)
    : name(std::move(texture_name)), width(side(w)), height(side(h)) {
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i]     = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

Rgba8 Texture::pixel(int x, int y) const {
    // A default-constructed texture has no edge to clamp to, so it reads as opaque black.
    if (pixels.empty()) return {};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return Rgba8{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

// Leaves revision alone; whoever repaints must bump it for drawn copies to follow.
void Texture::set_pixel(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    pixels[i]     = c.r;
    pixels[i + 1] = c.g;
    pixels[i + 2] = c.b;
    pixels[i + 3] = c.a;
}

std::shared_ptr<Texture> Texture::solid(std::string name, const Vec4& colour, int size) {
    return std::make_shared<Texture>(std::move(name), size, size, to_rgba8(colour));
}

std::shared_ptr<Texture> Texture::checker(std::string name, int size, int cells, const Vec4& a, const Vec4& b) {
    auto  t    = std::make_shared<Texture>(std::move(name), size, size);
    // Whole-number division, at least 1 so the loop can divide by it: 64 pixels in 8 cells gives
    // 8-pixel squares, but 10 in 4 gives 2-pixel squares, hence five across.
    const int cell = std::max(1, t->width / std::max(cells, 1));
    const Rgba8 ca = to_rgba8(a), cb = to_rgba8(b);
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) t->set_pixel(x, y, ((x / cell + y / cell) % 2 == 0) ? ca : cb);
    return t;
}

std::shared_ptr<Texture> Texture::gradient(std::string name, int w, int h, const Vec4& top, const Vec4& bottom) {
    auto t = std::make_shared<Texture>(std::move(name), w, h);
    for (int y = 0; y < t->height; ++y) {
        // Dividing by height - 1 lands the last row exactly on bottom: with 5 rows, row 1 gets
        // 0.25. A single row takes top.
        const float  f   = t->height > 1 ? static_cast<float>(y) / (t->height - 1) : 0;
        const Rgba8  row = to_rgba8(top + (bottom - top) * f);
        for (int x = 0; x < t->width; ++x) t->set_pixel(x, y, row);
    }
    return t;
}

std::shared_ptr<Texture> Texture::noise(std::string name, int size, unsigned seed) {
    auto t = std::make_shared<Texture>(std::move(name), size, size);
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> grey(0, 255);
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            // One draw per pixel in row order, so changing the loop order changes the picture for
            // a given seed.
            const auto g = static_cast<std::uint8_t>(grey(gen));
            t->set_pixel(x, y, Rgba8{g, g, g, 255});
        }
    return t;
}

TextureLoad Texture::load_png(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {nullptr, "no image file at " + path.string()};
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image return four bytes per pixel whatever the file holds; channels
    // receives the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        return {nullptr, "cannot read image " + path.string() + ": " + (why ? why : "unknown reason")};
    }
    // Frees the decoded buffer on the size error as well as after the copy.
    std::unique_ptr<stbi_uc, void (*)(void*)> owned(data, stbi_image_free);
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return {nullptr, "image " + path.string() + " is " + std::to_string(w) + "x" + std::to_string(h) +
                             ", outside 1.." + std::to_string(kMaxSide) + " per side"};
    auto t    = std::make_shared<Texture>();
    t->name   = path.stem().string();
    t->width  = w;
    t->height = h;
    t->pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    return {t, {}};
}

}  // namespace engine
