// Text inputs: limit and content type on typed and set text, focus by press, end of editing by a
// press elsewhere or submit, and the mirrored text and placeholder.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "tests/ui/ui_fixture.h"

namespace ui_tests {
namespace {

// Drives one text input through its own calls and through the UI system, whose typing, erasing and
// submitting act on the focused input. SetUp links two child texts, one mirroring the content and
// one serving as the placeholder. Listeners record changed and finished texts, so tests can check
// how often and in what order they were told.
class InputTest : public UiTest {
protected:
    void SetUp() override {
        SceneObject& o = element(canvas(), "name entry", {640, 360}, {300, 40});
        o.add<Image>();
        // Children are placed from the parent's bottom-left corner, so (150, 20) is the middle of
        // the 300 x 40 entry and both texts cover it exactly.
        Text& shown       = element(o, "text", {150, 20}, {300, 40}).add<Text>();
        Text& hint        = element(o, "hint", {150, 20}, {300, 40}).add<Text>();
        hint.text         = "Enter name";
        entry             = &o.add<TextInput>();
        entry->text_component = Ref<Text>(shown);
        entry->placeholder    = Ref<Text>(hint);
        entry->on_value_changed.add([this](const std::string& s) { changes.push_back(s); });
        entry->on_end_edit.add([this](const std::string& s) { ended.push_back(s); });
    }
    TextInput*               entry = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(InputTest, ContentTypeAndLimitHoldForSetText) {
    // The limit applies to what survives the filter: "12-3456" as a pin of 4 gives "1234", where
    // cutting first would leave only "123". Only a leading minus and the first decimal point are
    // kept, so "-12a-3" becomes "-123".
    const struct {
        ContentType type;
        int         limit;
        const char* given;
        const char* kept;
    } cases[] = {
        {ContentType::standard, 0, "Zoë <b>", "Zoë <b>"},
        {ContentType::standard, 3, "Zoë rest", "Zoë"},  // the limit counts characters, not bytes
        {ContentType::integer_number, 0, "-12a-3", "-123"},
        {ContentType::decimal_number, 0, "1.2.3", "1.23"},
        {ContentType::pin, 4, "12-3456", "1234"},
        {ContentType::alphanumeric, 0, "a b_c9", "abc9"},
        {ContentType::standard, 0, "line\nbreak", "linebreak"},
        {ContentType::standard, 0, "a\u0085b\x7f", "ab"},  // C1 and DEL controls
        // a name keeps everything a player can type, within the limit
        {ContentType::name, 0, "R2D2", "R2D2"},
        {ContentType::name, 0, "j.r. smith", "j.r. smith"},
        {ContentType::name, 0, "O'Neil-Zoë #1 (李) 🚗!", "O'Neil-Zoë #1 (李) 🚗!"},
        {ContentType::name, 5, "🚗李ë_9xyz", "🚗李ë_9"},
        {ContentType::name, 0, "tab\tname", "tabname"},
    };
    for (const auto& c : cases) {
        // Empties the entry so that no row starts from the text kept by the row before. The type
        // and limit must be in place before the next set_text, which applies them.
        entry->set_text("");
        entry->content_type    = c.type;
        entry->character_limit = c.limit;
        entry->set_text(c.given);
        EXPECT_EQ(entry->text(), c.kept) << "given " << c.given;
    }
}

TEST_F(InputTest, TypingNeedsFocusAndEndsOnAPressElsewhere) {
    ui(engine()).type_text("ignored");
    EXPECT_EQ(entry->text(), "");
    tap({640, 360});
    ASSERT_TRUE(entry->focused());
    // Listeners hear once per call, not per character: three letters give the single change "Ali",
    // the erase gives "Al", and "ex" gives "Alex".
    ui(engine()).type_text("Ali");
    ui(engine()).erase_back();
    ui(engine()).type_text("ex");
    EXPECT_EQ(entry->text(), "Alex");
    EXPECT_EQ(entry->text_component->text, "Alex");
    EXPECT_FALSE(entry->placeholder->object().active_self());
    EXPECT_EQ(changes, (std::vector<std::string>{"Ali", "Al", "Alex"}));
    tap({10, 10});
    EXPECT_FALSE(entry->focused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Alex"}));
}

TEST_F(InputTest, SubmitAndDisablingEndTheEditOnce) {
    entry->focus();
    ui(engine()).submit();
    // The second submit finds no edit in progress, so the count of ended edits stays at 1.
    ui(engine()).submit();
    EXPECT_EQ(ended.size(), 1u);
    entry->focus();
    entry->object().set_active(false);
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(ui(engine()).focused_input(), nullptr);
}

// The mask has one star per character: "pässword" is 8 characters but 9 bytes in UTF-8, and 8
// stars are shown. text() still returns the real content.
TEST_F(InputTest, PasswordsAreMasked) {
    entry->content_type = ContentType::password;
    entry->set_text("pässword");
    EXPECT_EQ(entry->text(), "pässword");
    EXPECT_EQ(entry->text_component->text, "********");
}

}  // namespace
}  // namespace ui_tests
