/*
 * Reads the window's pixels back from GL and saves them as PNG. read_screen() fills a
 * ScreenPicture whose rows run from the top, which at() and write_png() both count on. A size of
 * zero or less gives an empty picture, and write_png() turns that one down.
 */
#include "engine/platform/sdl_gl/screen_picture.h"

#include <cstring>

#include "engine/platform/sdl_gl/gl_api.h"
#include <stb_image_write.h>

#include "engine/core/log.h"

namespace engine {

Rgba8 ScreenPicture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 255};
    // Four bytes a pixel, row after row: with a width of 10, (3, 2) starts at (2 * 10 + 3) * 4 =
    // 92.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

ScreenPicture read_screen(int width, int height) {
    ScreenPicture picture;
    if (width <= 0 || height <= 0) return picture;
    picture.width  = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    std::vector<std::uint8_t> bottom_up(picture.pixels.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // glReadPixels delivers the bottom row first, so the rows are turned over: with a height of 3,
    // row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&picture.pixels[static_cast<std::size_t>(y) * row], &bottom_up[static_cast<std::size_t>(height - 1 - y) * row], row);
    // The window has no alpha to speak of: keep the picture opaque.
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = 255;
    return picture;
}

bool write_png(const ScreenPicture& picture, const std::filesystem::path& path) {
    if (picture.empty()) {
        log_error("Screenshot " + path.string() + " not written: nothing was drawn");
        return false;
    }
    // The last argument is the stride in bytes; the rows lie without padding.
    if (!stbi_write_png(path.string().c_str(), picture.width, picture.height, 4, picture.pixels.data(), picture.width * 4)) {
        log_error("Screenshot could not be written to " + path.string() + " (check the folder exists and is writable)");
        return false;
    }
    log_info("Screenshot saved to " + path.string());
    return true;
}

}  // namespace engine
