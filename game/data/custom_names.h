#pragma once
// The game's shared name records. Only the character names are used: characterIdentifier labels a
// character model with one of them.
#include <optional>
#include <string_view>

namespace CustomNames {

enum class charactersName : int {
    trapperHat    = 0,
    trapper       = 1,
    fatMan        = 2,
    suitedMan     = 3,
    tShirtMan     = 4,
    checkShirtMan = 5,
    oldMan        = 6,
    girlBikini    = 7,
    girlPentShirt = 8,
    girlSkirt     = 9,
};

inline constexpr int kCharacterNameCount = 10;

// The value's own name ("fatMan"); "" for a value outside the list (a stored or scene value that
// no longer fits).
std::string_view character_name_text(charactersName name);
// The value with that exact name, or none.
std::optional<charactersName> character_name_from_text(std::string_view text);

}  // namespace CustomNames
