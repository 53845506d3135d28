// Texts measured with the UI font: the shown text, preferred height against the rect's width,
// wrapping, line breaks, the size tag's effect on height, and truncation.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/ui/ui_fixture.h"

namespace ui_tests {
namespace {

// Measures labels with the engine's UI font and compares heights with that font's own line height,
// so no pixel counts are written into the tests. The text helper makes a label of font size 20 and
// line() gives the height of one line at that same size; the two must change together.
class TextTest : public UiTest {
protected:
    // The default height of 400 matters little to the measuring tests; the truncation test passes
    // its own.
    Text& text(std::string s, float width, float height = 400) {
        SceneObject& o = element(canvas(), "label", {640, 360}, {width, height});
        Text&        t = o.add<Text>();
        t.text         = std::move(s);
        t.font_size    = 20;
        return t;
    }
    float line() { return ui(engine()).font().line_height(20); }
};

TEST_F(TextTest, TheFontIsTheRealFile) {
    const Font& f = ui(engine()).font();
    ASSERT_TRUE(f.loaded());
    EXPECT_GT(f.line_height(20), 20);                  // ascent, descent and gap exceed the em
    EXPECT_GT(f.advance(U'W', 20), f.advance(U'i', 20));
    EXPECT_FLOAT_EQ(f.width(U"ab", 40), 2 * f.width(U"ab", 20));
}

TEST_F(TextTest, PreferredHeightGrowsAsTheWidthShrinks) {
    Text& t = text("The quick brown fox jumps over the lazy dog and keeps on running", 2000);
    EXPECT_FLOAT_EQ(t.preferred_height(), line());
    float previous = t.preferred_height();
    // Each narrower width must give a strictly greater height than the one before, and no laid out
    // line may exceed the width beyond a small rounding allowance.
    for (float width : {400.f, 200.f, 100.f}) {
        t.rect()->set_size(width, 400);
        const float h = t.preferred_height();
        EXPECT_GT(h, previous) << "width " << width;
        previous = h;
        for (const TextLine& l : t.layout().lines) EXPECT_LE(l.width, width + 1e-3f);
    }
}

TEST_F(TextTest, WithoutWrappingOnlyLineBreaksCount) {
    Text& t     = text("one two three\nfour", 30);
    t.word_wrap = false;
    EXPECT_FLOAT_EQ(t.preferred_height(), 2 * line());
    t.word_wrap = true;
    EXPECT_GT(t.preferred_height(), 2 * line());
}

TEST_F(TextTest, AWordWiderThanTheRectBreaksBetweenCharacters) {
    // There is no space to wrap at, so the break has to fall inside the word. Each line must still
    // hold at least one character.
    Text& t = text("abcdefghijklmnopqrstuvwxyz", 60);
    const TextLayout l = t.layout();
    ASSERT_GT(l.lines.size(), 2u);
    for (const TextLine& line : l.lines) {
        EXPECT_GT(line.end, line.begin);
        EXPECT_LE(line.width, 60 + 1e-3f);
    }
}

TEST_F(TextTest, TheSizeTagSetsTheLineHeightAndIsNotShown) {
    Text& t = text("<size=100>42%</size>", 1000);
    EXPECT_EQ(t.displayed_text(), "42%");
    // All shown characters are size 100, so the line height comes from the tag and not from the
    // label's 20. With rich text off the tag is literal and 20 applies again.
    EXPECT_FLOAT_EQ(t.preferred_height(), ui(engine()).font().line_height(100));
    t.rich_text = false;
    EXPECT_EQ(t.displayed_text(), "<size=100>42%</size>");
    EXPECT_FLOAT_EQ(t.preferred_height(), line());
}

TEST_F(TextTest, TruncateShowsOnlyTheLinesThatFit) {
    // Four lines need 4 line heights and the rect has 2.5, so two whole lines fit and the half
    // line is not shown.
    Text& t = text("a\nb\nc\nd", 200, line() * 2.5f);
    EXPECT_EQ(t.visible_line_count(), 2u);
    t.overflow = TextOverflow::overflow;
    EXPECT_EQ(t.visible_line_count(), 4u);
}

TEST_F(TextTest, ABadFontSizeMeasuresAsOne) {
    Text& t     = text("x", 200);
    t.font_size = -5;
    EXPECT_FLOAT_EQ(t.preferred_height(), ui(engine()).font().line_height(1));
}

TEST(FontFallback, AMissingFileStillMeasures) {
    engine::Font f("/nonexistent/font.ttf");
    EXPECT_FALSE(f.loaded());
    EXPECT_GT(f.line_height(10), 0);
    EXPECT_GT(f.width(U"abc", 10), 0);
}

}  // namespace
}  // namespace ui_tests
