// The size tag: what is shown and at which size; tags that are not a matched size tag are literal.
#include <gtest/gtest.h>

#include "engine/ui/rich_text.h"
#include "engine/ui/utf8.h"
#include "tests/support/case_name.h"

namespace ui_tests {
namespace {

using engine::parse_rich_text;

// Checks the size tag parser row by row: the parameterised test parses each source with a base
// size of 14, then compares the shown text and the list of sizes. The sizes hold one entry per
// shown character, not per byte, so "é" has a single 12.5. A separate test covers plain_text,
// which leaves tags in the text.
struct TagCase {
    const char*        source;
    const char*        shown;
    std::vector<float> sizes;
};

class SizeTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(SizeTag, ShowsTheTextAtTheTaggedSizes) {
    const TagCase&       c = GetParam();
    const engine::RichText r = parse_rich_text(c.source, 14);
    EXPECT_EQ(engine::encode_utf8(r.chars), c.shown);
    EXPECT_EQ(r.sizes, c.sizes);
}

// Sizes nest: in the third row b takes 40 and c returns to the outer 20. A literal tag counts as
// ordinary characters, so "<size=20>ab" needs 9 + 2 = 11 entries of 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, SizeTag,
    ::testing::Values(
        TagCase{"<size=100>50%</size>", "50%", {100, 100, 100}},
        TagCase{"a<size=30>b</size>c", "abc", {14, 30, 14}},
        TagCase{"<size=20>a<size=40>b</size>c</size>", "abc", {20, 40, 20}},
        TagCase{"<size=20>ab", "<size=20>ab", std::vector<float>(11, 14)},       // never closed
        TagCase{"a</size>", "a</size>", std::vector<float>(8, 14)},             // never opened
        TagCase{"<size=x>a</size>", "<size=x>a</size>", std::vector<float>(16, 14)},
        TagCase{"<size=0>a</size>", "<size=0>a</size>", std::vector<float>(16, 14)},
        TagCase{"<b>a</b>", "<b>a</b>", std::vector<float>(8, 14)},             // other tags stay
        TagCase{"1 < 2", "1 < 2", std::vector<float>(5, 14)},
        TagCase{"<size=12.5>é</size>", "é", {12.5f}},
        TagCase{"", "", {}}),
                         testing_support::CaseName{});

TEST(PlainText, KeepsEveryTag) {
    EXPECT_EQ(engine::encode_utf8(engine::plain_text("<size=9>x</size>", 14).chars), "<size=9>x</size>");
}

}  // namespace
}  // namespace ui_tests
