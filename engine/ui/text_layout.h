#pragma once
// Lays a rich text out in lines: explicit line breaks, and with wrapping, greedy word wrap at the
// given width (a word longer than the width breaks between characters). Trailing spaces of a line
// take no width. A line is as high as its largest character; an empty line as its break.
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"

namespace engine {

struct TextLine {
    std::size_t begin = 0;   // index into RichText::chars
    std::size_t end   = 0;   // one past the last character shown on the line
    float       width  = 0;
    float       height = 0;
    float       ascent = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float                 width  = 0;   // of the widest line
    float                 height = 0;   // of all lines
};

// max_width <= 0 or wrap off: lines break only at line breaks.
TextLayout lay_out_text(const RichText& text, const Font& font, float max_width, bool wrap);

}  // namespace engine
