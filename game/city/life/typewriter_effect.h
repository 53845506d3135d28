#pragma once
// Reveals a text character by character: each time the component is enabled it starts over from
// the first character, showing one more after each `delay` seconds of game time. Characters are
// whole UTF-8 code points, so a label never shows half a character.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

class TypewriterEffect : public engine::Component {
public:
    engine::Ref<engine::Text> uiText;        // where the text is shown
    std::string               fullText;      // the whole text to reveal
    float                     delay = 0.1f;  // pause after each revealed character

private:
    std::string currentText;  // the part revealed so far

public:
    void on_enable() override;

    engine::Routine ShowText();

    const std::string& revealed() const { return currentText; }
};
