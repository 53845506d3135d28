#pragma once
// The tags of the city's trigger zones and what they stand for. Tags compare exactly.
#include <string_view>

namespace city {

// Index 0..count-1 of `tag` among "<prefix>1", "<prefix>2", ... "<prefix><count>", or -1.
inline int numbered_tag(std::string_view tag, std::string_view prefix, std::string_view suffix, int count) {
    if (tag.size() != prefix.size() + 1 + suffix.size()) return -1;
    if (!tag.starts_with(prefix) || !tag.ends_with(suffix)) return -1;
    const char digit = tag[prefix.size()];
    if (digit < '1' || digit > '0' + count) return -1;
    return digit - '1';
}

inline int boarding_zone(std::string_view tag) { return numbered_tag(tag, "Player", "", 4); }        // car index
inline int mission_start_zone(std::string_view tag) { return numbered_tag(tag, "mission", "", 5); }  // mission index
inline int mission_target_zone(std::string_view tag) { return numbered_tag(tag, "mission", "end", 4); }

inline constexpr std::string_view kHelicopterZone = "helecopter";
inline constexpr std::string_view kVehicleArea    = "VehicleArea";
inline constexpr std::string_view kDoorZone       = "dooranimation";
inline constexpr int              kMission4Target = 3;  // "mission4end" has its arrival cut-scene

}  // namespace city
