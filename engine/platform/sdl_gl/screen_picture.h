#pragma once
// What the window shows, read back as RGBA8 rows from the top, and written as PNG files through
// stb_image_write (screenshots, and the pictures the tests look at).
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

struct ScreenPicture {
    int                       width  = 0;
    int                       height = 0;
    std::vector<std::uint8_t> pixels;   // width × height × 4, top row first

    bool  empty() const { return pixels.empty(); }
    // Pixels are addressed from the top left; outside reads black.
    Rgba8 at(int x, int y) const;
};

// Reads the default framebuffer (needs the window's GL context to be current).
ScreenPicture read_screen(int width, int height);
// Writes a PNG; false with an error logged when the file cannot be written.
bool write_png(const ScreenPicture& picture, const std::filesystem::path& path);

}  // namespace engine
