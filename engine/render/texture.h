#pragma once
// Images in memory: width × height RGBA8 pixels, row by row from the top. Generated textures
// (solid colour, checker, gradient, noise) and PNG files through stb_image.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba8&) const = default;
};
Rgba8 to_rgba8(const Vec4& colour);  // 0..1 per channel, clamped

class Texture;

// A texture load: the texture, or an error saying what went wrong.
struct TextureLoad {
    std::shared_ptr<Texture> texture;
    std::string              error;
    explicit operator bool() const { return texture != nullptr; }
};

class Texture {
public:
    static constexpr int kMaxSide = 8192;

    std::string               name;
    int                       width  = 0;
    int                       height = 0;
    std::vector<std::uint8_t> pixels;  // width × height × 4 bytes
    std::uint64_t             revision = 0;  // bumped by whoever repaints the pixels; drawn copies follow

    Texture() = default;
    // A texture of that size filled with one colour; sides are clamped to 1..kMaxSide.
    Texture(std::string texture_name, int w, int h, Rgba8 fill = {});

    Rgba8 pixel(int x, int y) const;  // clamped to the edges
    void  set_pixel(int x, int y, Rgba8 colour);  // ignored outside

    static std::shared_ptr<Texture> solid(std::string name, const Vec4& colour, int size = 4);
    static std::shared_ptr<Texture> checker(std::string name, int size, int cells, const Vec4& a, const Vec4& b);
    // Top row `top`, bottom row `bottom`, blended in between.
    static std::shared_ptr<Texture> gradient(std::string name, int w, int h, const Vec4& top, const Vec4& bottom);
    // Grey value noise, repeatable for a seed.
    static std::shared_ptr<Texture> noise(std::string name, int size, unsigned seed = 1);
    static TextureLoad load_png(const std::filesystem::path& path);
};

}  // namespace engine
