#pragma once
// One reward as the reward lists hold it: what is given, how much, and the picture shown for it.
#include <string>

namespace kits::rewards {

struct RewardRecord {
    std::string unit;      // names what is given ("coins", "gems")
    int         amount = 0;
    std::string picture;   // picture name for the reward screens
};

}  // namespace kits::rewards
