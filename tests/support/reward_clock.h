#pragma once
// A fixed wall-clock moment for the reward tests.
#include <chrono>
#include <ctime>

namespace reward_tests {

// Local noon of a date (by default a fixed one), so that whole-day steps never cross a calendar
// boundary twice.
inline std::chrono::system_clock::time_point local_noon(int year = 2024, int month = 5, int day = 10) {
    std::tm t{};
    t.tm_year  = year - 1900;
    t.tm_mon   = month - 1;
    t.tm_mday  = day;
    t.tm_hour  = 12;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

}  // namespace reward_tests
