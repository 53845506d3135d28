#pragma once
// Programming errors: calls the code must never make, such as a service used before it is
// installed. Where they are fatal (debug and sanitizer builds, and any engine whose config asks,
// as the tests' fixture does) the program stops with the message, which says what to do;
// elsewhere the message is logged as an error and the caller repairs what it can, so a released
// game keeps running.
#include <source_location>
#include <string_view>

namespace engine {

void programming_error(std::string_view message, std::source_location where = std::source_location::current());

// The condition; a programming error with the message when it is false.
inline bool expect(bool condition, std::string_view message,
                   std::source_location where = std::source_location::current()) {
    if (!condition) programming_error(message, where);
    return condition;
}

}  // namespace engine
