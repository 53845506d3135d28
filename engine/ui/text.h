#pragma once
// A text on its object's rect. With rich_text on, "<size=N>...</size>" changes the size of the
// text it encloses (other tags stay literal). Measuring uses the UI font at the rect's width.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace engine {

enum class TextAlignment {
    upper_left, upper_center, upper_right,
    middle_left, middle_center, middle_right,
    lower_left, lower_center, lower_right,
};

// What happens to lines below the rect's bottom.
enum class TextOverflow { truncate, overflow };

class Text : public Graphic {
public:
    UiField<std::string>   text{*this, {}};                             // the string as given, tags included
    UiField<int>           font_size{*this, 14};                        // canvas units; below 1 measures as 1
    UiField<TextAlignment> alignment{*this, TextAlignment::upper_left};
    UiField<bool>          word_wrap{*this, true};                      // wrap at the rect's width
    UiField<TextOverflow>  overflow{*this, TextOverflow::truncate};
    UiField<bool>          rich_text{*this, true};                      // interpret the size tag

    // The characters shown: the text without the tags it interprets.
    std::string displayed_text() const;
    // Height of all lines when laid out at the rect's width (unbounded without a rect).
    float       preferred_height() const;
    // Width of the widest line without wrapping.
    float       preferred_width() const;

    RichText    styled() const;
    TextLayout  layout() const;
    // Lines shown: with truncate, the lines that fit the rect's height in full.
    std::size_t visible_line_count() const;

private:
    float effective_size() const { return font_size >= 1 ? float(font_size) : 1.0f; }
    float rect_width() const;
};

}  // namespace engine
