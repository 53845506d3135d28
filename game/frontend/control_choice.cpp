/*
 * Translates between the stored control number and the kit's control type by searching one table
 * in both directions, so the two lookups stay each other's inverse.
 */
#include "game/frontend/control_choice.h"

#include <array>
#include <utility>

#include "kits/vehicle/driving_controls.h"

namespace frontend {

namespace {

// Stored value, kit type.
constexpr std::array<std::pair<int, int>, 4> kChoices{{{0, kits::vehicle::kSteeringWheel},
                                                       {1, kits::vehicle::kTouchButtons},
                                                       {2, kits::vehicle::kTilt},
                                                       {3, kits::vehicle::kJoystick}}};

}  // namespace

std::optional<int> stored_control(int kit_type) {
    for (const auto& [stored, type] : kChoices)
        if (type == kit_type) return stored;
    return std::nullopt;
}

// Stored 2 gives kits::vehicle::kTilt, while 7 matches no row and gives nullopt.
std::optional<int> control_of_stored(int stored) {
    for (const auto& [value, type] : kChoices)
        if (value == stored) return type;
    return std::nullopt;
}

}  // namespace frontend
