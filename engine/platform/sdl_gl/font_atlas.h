#pragma once
// The UI font's glyphs baked into one single-channel texture with stb_truetype, from the same
// TrueType file that measures the texts, so drawn and measured texts agree. Glyph boxes are given
// for a size of one em; characters outside the baked ranges draw as '?'.
#include <string>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/platform/sdl_gl/gl_objects.h"

namespace engine::gl {

struct Glyph {
    Vec2 min{0, 0}, max{0, 0};        // box from the pen on the baseline, em units, y down
    Vec2 uv_min{0, 0}, uv_max{0, 0};
};

class FontAtlas {
public:
    static constexpr int   kSide    = 1024;
    static constexpr float kBakeEm  = 40;    // pixels per em of the baked glyphs

    // Logs an error and stays empty when the file cannot be read; texts then draw as boxes.
    explicit FontAtlas(const std::string& font_path);

    bool         ok() const { return static_cast<bool>(texture_); }
    GLuint       texture() const { return texture_.id(); }
    const Glyph* glyph(char32_t code_point) const;

private:
    std::unordered_map<char32_t, Glyph> glyphs_;
    TextureId                           texture_;
};

}  // namespace engine::gl
