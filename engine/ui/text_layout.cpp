/*
 * Breaks styled characters into lines and measures them; lines are index ranges into the text, so
 * no characters are copied. run() splits at line breaks, wrap_paragraph() wraps each part, and
 * add_line() records a line's width and height, from which run() works out the totals. The text's
 * chars and sizes run in parallel, one size for each character.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float kFitTolerance = 1e-3f;

class LineBreaker {
public:
    // A max_width_ of 0 means no wrapping, whether wrap is off or the given width is not positive.
    LineBreaker(const RichText& text, const Font& font, float max_width, bool wrap)
        : text_(text), font_(font), max_width_(wrap && max_width > 0 ? max_width : 0) {}

    TextLayout run() {
        const std::size_t n = text_.chars.size();
        std::size_t       start = 0;
        // Runs to n inclusive so that the end closes the last paragraph: a text ending in a line
        // break gets a final empty line, and an empty text gets one line.
        for (std::size_t i = 0; i <= n; ++i) {
            if (i == n || text_.chars[i] == U'\n') {
                wrap_paragraph(start, i);
                start = i + 1;
            }
        }
        for (const TextLine& l : layout_.lines) {
            layout_.width = std::max(layout_.width, l.width);
            layout_.height += l.height;
        }
        return std::move(layout_);
    }

private:
    float step(std::size_t i, std::size_t line_start) const {
        float w = font_.advance(text_.chars[i], text_.sizes[i]);
        // Kerning applies only between neighbours of the same size on the same line.
        if (i > line_start && text_.sizes[i - 1] == text_.sizes[i])
            w += font_.kerning(text_.chars[i - 1], text_.chars[i], text_.sizes[i]);
        return w;
    }

    float width_of(std::size_t begin, std::size_t end) const {
        while (end > begin && text_.chars[end - 1] == U' ') --end;
        float w = 0;
        for (std::size_t i = begin; i < end; ++i) w += step(i, begin);
        return w;
    }

    // Lays out chars [begin, end) that hold no line break.
    void wrap_paragraph(std::size_t begin, std::size_t end) {
        if (begin == end) {
            add_empty_line(begin);
            return;
        }
        std::size_t line_start = begin;
        float       width      = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const char32_t c = text_.chars[i];
            const float    w = step(i, line_start);
            // A space forces no break, since it takes no width at a line's end. With i >
            // line_start each line gets at least one character, so even a width narrower than a
            // character makes progress.
            if (max_width_ > 0 && i > line_start && c != U' ' && width + w > max_width_ + kFitTolerance) {
                const std::size_t brk  = last_space(line_start, i);
                add_line(line_start, brk ? brk : i);
                line_start = brk ? brk : i;
                while (line_start < i && text_.chars[line_start] == U' ') ++line_start;
                // The characters carried over are measured again from the new start, where the
                // first one has no kerning.
                width = width_of(line_start, i) + step(i, line_start);
                continue;
            }
            width += w;
        }
        add_line(line_start, end);
    }

    // The index just after the last space in (begin, i), or 0 when there is none.
    std::size_t last_space(std::size_t begin, std::size_t i) const {
        // A space at begin itself does not count, so a found index is at least begin + 2 and 0 can
        // stand for none.
        for (std::size_t k = i; k > begin + 1; --k)
            if (text_.chars[k - 1] == U' ') return k;
        return 0;
    }

    void add_line(std::size_t begin, std::size_t end) {
        TextLine line{begin, end, width_of(begin, end), 0, 0};
        for (std::size_t i = begin; i < end; ++i) {
            line.height = std::max(line.height, font_.line_height(text_.sizes[i]));
            line.ascent = std::max(line.ascent, font_.ascent(text_.sizes[i]));
        }
        if (begin == end) set_height_of_break(line, begin);
        layout_.lines.push_back(line);
    }

    void add_empty_line(std::size_t at) {
        TextLine line{at, at, 0, 0, 0};
        set_height_of_break(line, at);
        layout_.lines.push_back(line);
    }

    // An empty line takes the size of its line break (or of the last character).
    void set_height_of_break(TextLine& line, std::size_t at) const {
        if (text_.sizes.empty()) return;
        // After a final line break the index lies past the end, so it is held to the last
        // character, the break itself.
        const float size = text_.sizes[std::min(at, text_.sizes.size() - 1)];
        line.height      = font_.line_height(size);
        line.ascent      = font_.ascent(size);
    }

    const RichText& text_;
    const Font&     font_;
    float           max_width_;
    TextLayout      layout_;
};

}  // namespace

TextLayout lay_out_text(const RichText& text, const Font& font, float max_width, bool wrap) {
    return LineBreaker(text, font, max_width, wrap).run();
}

}  // namespace engine
