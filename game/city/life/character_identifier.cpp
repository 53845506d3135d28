/*
 * Turns the stored enum value into text through the CustomNames lookup.
 */
#include "game/city/life/character_identifier.h"

std::string_view characterIdentifier::name_text() const { return CustomNames::character_name_text(characterName); }
