#pragma once
// Running totals in the store: read the key (default 0), write back the sum, flush. The sum
// saturates at the int range instead of wrapping, so a long-kept total never turns negative.
#include <string_view>

namespace shell {

int add_to_stored_total(std::string_view key, int amount);  // returns the new total

}  // namespace shell
