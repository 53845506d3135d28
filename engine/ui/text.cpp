/*
 * Turns the fields of a text into styled characters and laid-out lines, and measures them.
 * styled() feeds layout(), which the height and the line count read. Nothing is kept between
 * calls, so each query parses and lays out anew.
 */
#include "engine/ui/text.h"

#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace engine {

RichText Text::styled() const {
    return rich_text ? parse_rich_text(text.get(), effective_size()) : plain_text(text.get(), effective_size());
}

std::string Text::displayed_text() const { return encode_utf8(styled().chars); }

float Text::rect_width() const {
    const UiRect* r = rect();
    return r ? r->size().x : 0;
}

TextLayout Text::layout() const { return lay_out_text(styled(), ui(engine()).font(), rect_width(), word_wrap); }

float Text::preferred_height() const { return layout().height; }

float Text::preferred_width() const { return lay_out_text(styled(), ui(engine()).font(), 0, false).width; }

std::size_t Text::visible_line_count() const {
    const TextLayout l = layout();
    const UiRect*    r = rect();
    if (overflow == TextOverflow::overflow || !r) return l.lines.size();
    const float room  = r->size().y;
    float       used  = 0;
    std::size_t shown = 0;
    for (const TextLine& line : l.lines) {
        if (used + line.height > room + 1e-3f) break;
        used += line.height;
        ++shown;
    }
    return shown;
}

}  // namespace engine
