/*
 * Keeps the text of an entry and sends every change down one path: typing and erasing build a
 * whole new string and hand it to set_text(), which filters it, stores it, shows it and tells the
 * listeners. The focus is held by the UI system; focus() and end_edit() ask it for a change, and
 * it calls edit_ended() once the focus has moved away.
 */
#include "engine/ui/text_input.h"

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace engine {

namespace {
bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
}  // namespace

void TextInput::set_text(std::string_view text) {
    std::string next = filtered(text);
    // Compared after filtering, so a rejected character or one past the limit runs no listener.
    if (next == text_) return;
    text_ = std::move(next);
    show();
    on_value_changed.invoke(describe() + " value changed", text_);
}

bool TextInput::focused() const { return alive() && ui(engine()).focused_input() == this; }

void TextInput::focus() {
    if (!is_live() || !interactable) return;
    ui(engine()).focus(this);
}

void TextInput::end_edit() {
    // Without the check, disabling one input would end the editing of another.
    if (focused()) ui(engine()).focus(nullptr);
}

void TextInput::type(std::string_view utf8) {
    if (!interactable) return;
    set_text(text_ + std::string(utf8));
}

void TextInput::erase_back() {
    // Decoded first so that a whole code point goes, not one byte of it.
    std::u32string chars = decode_utf8(text_);
    if (chars.empty()) return;
    chars.pop_back();
    set_text(encode_utf8(chars));
}

void TextInput::on_enable() { show(); }

void TextInput::on_disable() { end_edit(); }

// Up and click are taken although only down has an effect here: an event goes to the nearest
// receiver, so an ancestor gets no click from a press on the entry.
bool TextInput::handles(PointerEventKind kind) const {
    return kind == PointerEventKind::down || kind == PointerEventKind::up || kind == PointerEventKind::click;
}

void TextInput::on_pointer(const PointerEvent& event) {
    if (event.kind == PointerEventKind::down) focus();
}

void TextInput::edit_ended() { on_end_edit.invoke(describe() + " end edit", text_); }

// Whether `c` may follow the characters `before` under the content type.
bool TextInput::accepts(char32_t c, const std::u32string& before) const {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;  // control characters: nobody types them
    switch (content_type) {
        // A name keeps whatever a player types: digits of a gamer tag, initials with periods,
        // symbols, any script, emoji.
        case ContentType::standard:
        case ContentType::name:
        case ContentType::password: return true;
        case ContentType::integer_number: return is_digit(c) || (c == U'-' && before.empty());
        // Sign and point are judged by the characters kept so far: 1.2.3 becomes 1.23.
        case ContentType::decimal_number:
            return is_digit(c) || (c == U'-' && before.empty()) ||
                   (c == U'.' && before.find(U'.') == std::u32string::npos);
        case ContentType::pin: return is_digit(c);
        case ContentType::alphanumeric: return is_digit(c) || is_ascii_letter(c);
        case ContentType::email: return c > U' ' && c < 0x7F;
    }
    return true;
}

std::string TextInput::filtered(std::string_view text) const {
    std::u32string kept;
    for (char32_t c : decode_utf8(text)) {
        // Only kept characters count toward the limit: a pin with limit 3 turns a1b2c3d4 into 123.
        if (character_limit > 0 && kept.size() >= static_cast<std::size_t>(character_limit)) break;
        if (accepts(c, kept)) kept.push_back(c);
    }
    return encode_utf8(kept);
}

// Mirrors the text into the shown text and the placeholder.
void TextInput::show() {
    if (text_component) {
        text_component->text = content_type == ContentType::password
                                   ? std::string(code_point_count(text_), '*')
                                   : text_;
        // Typed tags must appear as typed instead of changing the size.
        text_component->rich_text = false;
    }
    if (placeholder) placeholder->object().set_active(text_.empty());
}

}  // namespace engine
