#pragma once
// The rich-text size tag: "<size=N>...</size>" shows the enclosed text at size N (canvas units);
// tags nest. A tag that is malformed or has no partner is shown as literal text, as is every
// other tag.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichText {
    std::u32string     chars;   // what is shown, tags removed
    std::vector<float> sizes;   // the size of each shown character
};

RichText parse_rich_text(std::string_view text, float base_size);
// The same characters at one size, with every tag kept as literal text.
RichText plain_text(std::string_view text, float base_size);

}  // namespace engine
