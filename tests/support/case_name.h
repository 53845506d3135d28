#pragma once
// Names of parameterised test cases: readable and the same in every build (never the bytes of a
// parameter), so ctest names stay stable.
#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace testing_support {

// Letters and digits kept, every other character an underscore, as GoogleTest names require.
inline std::string identifier(std::string_view text) {
    std::string out;
    for (unsigned char c : text) out += std::isalnum(c) ? char(c) : '_';
    return out.empty() ? "empty" : out;
}

// A case's `name` (or `what`) where its parameter has one, else its place in the table ("row0", "row1", ...).
struct CaseName {
    template <class Param>
    std::string operator()(const testing::TestParamInfo<Param>& info) const {
        if constexpr (requires { std::string_view(info.param.name); })
            return identifier(info.param.name) + "_" + std::to_string(info.index);
        else if constexpr (requires { std::string_view(info.param.what); })
            return identifier(info.param.what) + "_" + std::to_string(info.index);
        else
            return "row" + std::to_string(info.index);
    }
};

}  // namespace testing_support
