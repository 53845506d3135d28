/*
 * Builds the preference keys that carry an index, all through one helper so that they share one
 * format.
 */
#include "game/common/pref_keys.h"

namespace game::keys {

namespace {

// For example, level 3 gives "Level_3_Completed", and car -1 gives "car_texture_-1" with an empty
// suffix.
std::string indexed(std::string_view prefix, int index, std::string_view suffix = {}) {
    std::string key(prefix);
    key += std::to_string(index);  // decimal, no leading zeros, a minus sign for negatives
    key += suffix;
    return key;
}

}  // namespace

std::string car_texture_key(int car) { return indexed(kCarTexturePrefix, car); }

std::string car_tyre_key(int car) { return indexed(kCarTyrePrefix, car); }

std::string car_spoiler_key(int car) { return indexed(kCarSpoilerPrefix, car); }

std::string level_completed_key(int level) { return indexed(kLevelPrefix, level, kLevelSuffix); }

}  // namespace game::keys
