/*
 * Turns tagged bytes into characters with one size each. parse_rich_text() works in passes:
 * tokenize() cuts the text into literals and possible tags, pair_tags() marks those with a
 * partner, and a final loop keeps a stack of sizes while append() decodes what is shown. Pairing
 * must be complete first, because whether an open tag counts depends on text after it. Tokens are
 * views into the caller's text and do not outlive the parse.
 */
#include "engine/ui/rich_text.h"

#include <charconv>
#include <cmath>

#include "engine/ui/utf8.h"

namespace engine {

namespace {

constexpr std::string_view kOpen  = "<size=";
constexpr std::string_view kClose = "</size>";

enum class TokenKind { literal, open, close };

struct Token {
    TokenKind        kind;
    std::string_view text;      // the source bytes (shown when the token stays literal)
    float            size = 0;  // of an open tag
    bool             paired = false;
};

// Reads "<size=N>" at the start of `rest`; N is a positive number.
bool read_open_tag(std::string_view rest, std::size_t& length, float& size) {
    if (!rest.starts_with(kOpen)) return false;
    const std::size_t end = rest.find('>', kOpen.size());
    if (end == std::string_view::npos) return false;
    const std::string_view number = rest.substr(kOpen.size(), end - kOpen.size());
    float value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The end pointer check refuses trailing characters, as in "12px". from_chars also accepts
    // "inf" and "nan", which the finite test refuses. The outputs are written only after all tests
    // pass.
    if (ec != std::errc() || ptr != number.data() + number.size() || !std::isfinite(value) || value <= 0)
        return false;
    length = end + 1;
    size   = value;
    return true;
}

std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t        literal_start = 0;
    auto flush_literal = [&](std::size_t upto) {
        // Adjacent tags leave nothing between them, and no empty token is made for that.
        if (upto > literal_start) tokens.push_back({TokenKind::literal, text.substr(literal_start, upto - literal_start)});
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        std::size_t            length = 0;
        float                  size   = 0;
        if (read_open_tag(rest, length, size)) {
            flush_literal(i);
            tokens.push_back({TokenKind::open, rest.substr(0, length), size});
        } else if (rest.starts_with(kClose)) {
            length = kClose.size();
            flush_literal(i);
            tokens.push_back({TokenKind::close, rest.substr(0, length)});
        } else {
            // This "<" begins no size tag, so it stays inside the current literal run.
            ++i;
            continue;
        }
        i += length;
        literal_start = i;
    }
    flush_literal(text.size());
    return tokens;
}

// Pairs each close tag with the latest unpaired open tag; the rest stay literal.
void pair_tags(std::vector<Token>& tokens) {
    // Indices of open tags still waiting for a partner, innermost last. In
    // "<size=10>a<size=20>b</size>" the close pairs with 20, so "<size=10>a" is shown at the base
    // size and "b" at 20.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::open) {
            open.push_back(i);
        } else if (tokens[i].kind == TokenKind::close && !open.empty()) {
            tokens[open.back()].paired = true;
            tokens[i].paired           = true;
            open.pop_back();
        }
    }
}

void append(RichText& out, std::string_view bytes, float size) {
    // Sizes are counted in decoded characters, not bytes, which keeps both arrays the same length.
    // Tokens are cut at ASCII tag characters, so no UTF-8 sequence is split between two calls.
    const std::u32string chars = decode_utf8(bytes);
    out.chars += chars;
    out.sizes.insert(out.sizes.end(), chars.size(), size);
}

}  // namespace

RichText parse_rich_text(std::string_view text, float base_size) {
    std::vector<Token> tokens = tokenize(text);
    pair_tags(tokens);
    RichText           out;
    // The base size is never popped: each paired close comes after the push of its own open tag.
    std::vector<float> sizes{base_size};
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::open && t.paired)
            sizes.push_back(t.size);
        else if (t.kind == TokenKind::close && t.paired)
            sizes.pop_back();
        else
            append(out, t.text, sizes.back());
    }
    return out;
}

RichText plain_text(std::string_view text, float base_size) {
    RichText out;
    append(out, text, base_size);
    return out;
}

}  // namespace engine
