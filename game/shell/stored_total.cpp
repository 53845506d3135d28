/*
 * Adds an amount to a stored integer and saves it at once.
 */
#include "game/shell/stored_total.h"

#include <cstdint>
#include <limits>

#include "engine/store/preferences.h"

namespace shell {

int add_to_stored_total(std::string_view key, int amount) {
    auto&              store = engine::prefs();
    // Summed in 64 bits so the addition cannot overflow before the clamp: 2147483647 plus 5 is
    // 2147483652, stored as 2147483647. A negative amount lowers the total.
    const std::int64_t sum   = std::int64_t(store.get_int(key, 0)) + amount;
    const std::int64_t low   = std::numeric_limits<int>::min();
    const std::int64_t high  = std::numeric_limits<int>::max();
    const int          total = int(sum < low ? low : sum > high ? high : sum);
    store.set_int(key, total);
    store.flush();
    return total;
}

}  // namespace shell
