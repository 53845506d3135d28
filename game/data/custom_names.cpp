/*
 * Converts character names between enum value and text through one table, in both directions.
 */
#include "game/data/custom_names.h"

#include <array>

namespace CustomNames {

namespace {

// The position in the table is the enum's number, so the order must match charactersName: value 2
// reads "fatMan". Reordering one without the other mislabels models.
constexpr std::array<std::string_view, kCharacterNameCount> kNames = {
    "trapperHat", "trapper", "fatMan", "suitedMan", "tShirtMan",
    "checkShirtMan", "oldMan", "girlBikini", "girlPentShirt", "girlSkirt",
};

}  // namespace

std::string_view character_name_text(charactersName name) {
    const int index = static_cast<int>(name);
    if (index < 0 || index >= kCharacterNameCount) return {};
    return kNames[static_cast<std::size_t>(index)];
}

std::optional<charactersName> character_name_from_text(std::string_view text) {
    for (int i = 0; i < kCharacterNameCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == text) return static_cast<charactersName>(i);
    return std::nullopt;
}

}  // namespace CustomNames
