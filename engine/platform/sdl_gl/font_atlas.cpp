/*
 * Reads a TrueType file into memory, packs fixed ranges of its characters into one square coverage
 * picture on the CPU, and uploads that picture as a red-channel texture. The constructor does this
 * once and needs a current OpenGL context; after that, glyph() just searches the table it filled.
 * Both early returns come before the table and the texture are touched, so a failed atlas has ok()
 * false and glyph() returning null.
 */
#include "engine/platform/sdl_gl/font_atlas.h"

#include <fstream>
#include <iterator>
#include <vector>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/core/log.h"

namespace engine::gl {

namespace {

// A run of code points: {0x2010, 0x30} covers 0x2010 up to and including 0x203F.
struct Range {
    int first, count;
};
// Latin with its supplements, general punctuation (dashes, quotes, the ellipsis), arrows.
constexpr Range kRanges[] = {{32, 224}, {0x100, 0x80}, {0x2010, 0x30}, {0x20AC, 1}, {0x2190, 4}, {0x2605, 2}};

}  // namespace

FontAtlas::FontAtlas(const std::string& font_path) {
    std::ifstream in(font_path, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) {
        log_error("UI font '" + font_path + "' could not be read for drawing; texts show as boxes");
        return;
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kSide) * kSide, 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, pixels.data(), kSide, kSide, 0, 1, nullptr)) {
        log_error("UI font atlas could not be started");
        return;
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    for (const Range& range : kRanges) {
        std::vector<stbtt_packedchar> chars(static_cast<std::size_t>(range.count));
        if (!stbtt_PackFontRange(&pack, bytes.data(), 0, STBTT_POINT_SIZE(kBakeEm), range.first, range.count, chars.data())) {
            log_warning("UI font atlas is full; some characters draw as '?'");
            // Nothing of this range enters the table, so glyph() falls back for it, while the
            // later ranges are still tried.
            continue;
        }
        for (int i = 0; i < range.count; ++i) {
            const stbtt_packedchar& c = chars[static_cast<std::size_t>(i)];
            if (c.x1 <= c.x0 && c.xadvance == 0) continue;  // not in the font
            Glyph g;
            // Pixels at the baked size become ems: an offset of 20 pixels at 40 pixels per em is
            // 0.5.
            g.min    = Vec2(c.xoff, c.yoff) / kBakeEm;
            g.max    = Vec2(c.xoff2, c.yoff2) / kBakeEm;
            g.uv_min = Vec2(c.x0, c.y0) / float(kSide);
            g.uv_max = Vec2(c.x1, c.y1) / float(kSide);
            glyphs_.emplace(static_cast<char32_t>(range.first + i), g);
        }
    }
    stbtt_PackEnd(&pack);
    texture_ = make_texture();
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSide, kSide, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    // There is one level and no mipmaps, so the minifying filter must not be a mipmap one, or the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

const Glyph* FontAtlas::glyph(char32_t code_point) const {
    auto it = glyphs_.find(code_point);
    if (it != glyphs_.end()) return &it->second;
    // The result is null if '?' was not baked either, so callers have to check it.
    it = glyphs_.find(U'?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

}  // namespace engine::gl
