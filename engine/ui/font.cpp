/*
 * Measures text from one font file, read whole into memory by the constructor. face_ stays null
 * unless the file was read and parsed, and each metric method tests it first and falls back to
 * fixed proportions of the size. With a face, metrics are held in font units and turned into
 * canvas units by size / units_per_em, so one face serves every size. width() builds on advance()
 * and kerning().
 */
#include "engine/ui/font.h"

#include <array>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include <stb_truetype.h>

#include "engine/core/log.h"

namespace engine {

namespace {
// Proportions of the fallback when the font file is missing (close to a sans-serif face).
constexpr float kFallbackLine    = 1.17f;
constexpr float kFallbackAscent  = 0.93f;
constexpr float kFallbackAdvance = 0.55f;
}  // namespace

// stb_truetype keeps a pointer into the font data instead of copying it, so bytes must stay
// unchanged for as long as info is used. Holding both in one heap object lets the constructor hand
// the face over without moving either.
struct Font::Face {
    std::vector<unsigned char>              bytes;
    stbtt_fontinfo                          info{};
    float                                   units_per_em = 1;
    int                                     ascent = 0, descent = 0, line_gap = 0;
    std::array<int, 128>                    ascii_advance{};
    // Advances outside ASCII, looked up on first use. Mutable because measuring is const yet fills
    // it, so a const call may write here.
    mutable std::unordered_map<char32_t, int> other_advance;

    int advance_units(char32_t cp) const {
        if (cp < ascii_advance.size()) return ascii_advance[cp];
        auto it = other_advance.find(cp);
        if (it != other_advance.end()) return it->second;
        int adv = 0, bearing = 0;
        // A code point the font lacks gets the advance of the missing-character glyph, and that
        // result is cached too.
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &adv, &bearing);
        other_advance.emplace(cp, adv);
        return adv;
    }
};

static std::vector<unsigned char> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Font::Font(std::string path) : path_(std::move(path)) {
    auto face   = std::make_unique<Face>();
    face->bytes = read_file(path_);
    // An empty buffer has no header to read, so it takes the same -1 that stb_truetype returns for
    // data it does not recognise.
    const int offset = face->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
        log_error("UI font '" + path_ + "' could not be read; texts are measured with fixed "
                  "proportions (install fonts-dejavu-core)");
        return;
    }
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->line_gap);
    // The scale for a one-pixel em is 1 / units per em, so its inverse is the em itself: with 2048
    // units, an advance of 1024 at size 20 measures 10.
    face->units_per_em = 1 / stbtt_ScaleForMappingEmToPixels(&face->info, 1);
    for (char32_t cp = 0; cp < face->ascii_advance.size(); ++cp) {
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&face->info, static_cast<int>(cp), &face->ascii_advance[cp], &bearing);
    }
    face_ = std::move(face);
}

Font::~Font() = default;

bool Font::loaded() const { return face_ != nullptr; }

float Font::line_height(float size) const {
    if (!face_) return size * kFallbackLine;
    // Descent is normally negative, so subtracting it adds the part below the baseline: 800, -200
    // and gap 100 make 1100 units.
    return float(face_->ascent - face_->descent + face_->line_gap) * size / face_->units_per_em;
}

float Font::ascent(float size) const {
    if (!face_) return size * kFallbackAscent;
    return float(face_->ascent) * size / face_->units_per_em;
}

float Font::advance(char32_t code_point, float size) const {
    if (!face_) return code_point == U'\n' ? 0 : size * kFallbackAdvance;
    return float(face_->advance_units(code_point)) * size / face_->units_per_em;
}

float Font::kerning(char32_t left, char32_t right, float size) const {
    if (!face_) return 0;
    const int units = stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right));
    return float(units) * size / face_->units_per_em;
}

float Font::width(std::u32string_view text, float size) const {
    float w = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        w += advance(text[i], size);
        // Kerning belongs to a pair, so the last character adds none.
        if (i + 1 < text.size()) w += kerning(text[i], text[i + 1], size);
    }
    return w;
}

}  // namespace engine
