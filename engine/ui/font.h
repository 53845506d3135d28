#pragma once
// The UI font: one TrueType file measured with stb_truetype, so texts have the same metrics
// headless and in the window. A size is the font's em in canvas units. When the file cannot be
// read the font logs an error and measures with fixed proportions instead, so texts still lay out.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit Font(std::string path = kDefaultPath);
    ~Font();
    Font(const Font&)            = delete;
    Font& operator=(const Font&) = delete;

    bool               loaded() const;
    const std::string& path() const { return path_; }

    float line_height(float size) const;   // ascent - descent + line gap
    float ascent(float size) const;
    float advance(char32_t code_point, float size) const;
    float kerning(char32_t left, char32_t right, float size) const;
    // Width of a run of one size, kerning included.
    float width(std::u32string_view text, float size) const;

private:
    struct Face;
    std::string           path_;
    std::unique_ptr<Face> face_;
};

}  // namespace engine
