#pragma once
// A fixed wall-clock moment for the reward tests.
#include <chrono>
#include <ctime>

namespace reward_tests {

// Local noon of a fixed date, so that whole-day steps never cross a calendar boundary twice.
inline std::chrono::system_clock::time_point local_noon() {
    std::tm t{};
    t.tm_year  = 2024 - 1900;
    t.tm_mon   = 4;
    t.tm_mday  = 10;
    t.tm_hour  = 12;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

}  // namespace reward_tests
