/*
 * Runs a named routine that writes ever longer prefixes of fullText to the label, waiting between
 * steps.
 */
#include "game/city/life/typewriter_effect.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/utf8.h"

namespace {

constexpr char kRoutineName[] = "ShowText";

}  // namespace

void TypewriterEffect::on_enable() {
    // Enabling the component again while a reveal still runs starts over instead of running two.
    stop_routine(kRoutineName);
    start_routine(ShowText(), kRoutineName);
}

engine::Routine TypewriterEffect::ShowText() {
    if (!uiText) {
        engine::log_error("TypewriterEffect on '" + object().name + "': uiText is not set; nothing is shown");
        co_return;
    }
    const std::u32string characters = engine::decode_utf8(fullText);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Cut by code point, then encoded again: "añb" shows as "a", "añ", "añb", although ñ takes
        // two bytes.
        currentText = engine::encode_utf8(std::u32string_view(characters).substr(0, i + 1));
        // Checked again because the label may have gone during the wait.
        if (uiText) uiText->text = currentText;
        co_await engine::seconds(delay);
    }
}
