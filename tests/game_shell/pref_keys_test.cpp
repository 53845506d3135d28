/*
 * Pins the exact text of the indexed preference keys. Each table row pairs a key function with an
 * index and the expected string, and one loop compares them.
 */
#include "game/common/pref_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace {

using namespace game::keys;

TEST(PrefKeys, IndexedKeysArePrefixIndexAndSuffix) {
    struct Case {
        std::function<std::string(int)> key;
        int                              index;
        const char*                      expected;
    };
    // The limits of int give the longest keys: the lowest value needs a minus sign and ten digits,
    // and none may be cut off.
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    const Case cases[] = {
        {car_texture_key, 0, "car_texture_0"},
        {car_texture_key, 2, "car_texture_2"},
        {car_tyre_key, 10, "car_tyre_10"},  // no leading zeros, no separators
        {car_tyre_key, -1, "car_tyre_-1"},
        {car_spoiler_key, 7, "car_spoiler_7"},
        {car_spoiler_key, max, "car_spoiler_2147483647"},
        {level_completed_key, 0, "Level_0_Completed"},
        {level_completed_key, 12, "Level_12_Completed"},
        {level_completed_key, -3, "Level_-3_Completed"},
        {level_completed_key, min, "Level_-2147483648_Completed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.key(c.index), c.expected);
    }
}

}  // namespace
