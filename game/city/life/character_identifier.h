#pragma once
// Labels a character model with its character name. No code of the game reads it.
#include <string_view>

#include "engine/core/component.h"
#include "game/data/custom_names.h"

class characterIdentifier : public engine::Component {
public:
    CustomNames::charactersName characterName = CustomNames::charactersName::trapperHat;

    // The label's text ("oldMan").
    std::string_view name_text() const;
};
