/*
 * Checks how key bindings are read, created, refused and applied, going in through a file in the
 * test's data folder or through raw JSON text. Results are compared as JSON against the built-in
 * defaults, or by looking up single axes, aliases and controller buttons. The last test goes on to
 * the live input, where the loaded axes must be applied before pressed keys can move them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <sys/stat.h>

#include "engine/platform/input.h"
#include "engine/platform/window/key_bindings.h"
#include "tests/support/fixture.h"

namespace {

using engine::KeyBindings;

class KeyBindingsTest : public testing_support::EngineTest {};

TEST_F(KeyBindingsTest, MissingFileIsWrittenWithTheDefaultsAndReadsBackTheSame) {
    const KeyBindings made = KeyBindings::load_or_create(data_dir());
    ASSERT_TRUE(std::filesystem::exists(data_dir() / KeyBindings::kFileName));
    // The first call had no file to read, so this second one is what proves the written text
    // parses back to the defaults.
    const KeyBindings again = KeyBindings::load_or_create(data_dir());
    EXPECT_EQ(again.to_json(), KeyBindings::defaults().to_json());
    EXPECT_EQ(made.to_json(), again.to_json());
    // Asking for "A" finds the button that the JSON text elsewhere calls "a", so the lookup
    // ignores case.
    EXPECT_EQ(again.controller_key("A"), "space");
}

TEST_F(KeyBindingsTest, UnusableEntriesKeepTheirDefaultsAndSayWhy) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // One bad part spoils its whole axis: the number 3 among the negative keys also discards the
    // valid positive list. The other sections still keep their defaults.
    const Case cases[] = {
        {"not json", "are not a JSON object"},
        {"[1, 2]", "are not a JSON object"},
        {R"({"axes": {"Horizontal": {"negative": "a"}}})", "axis \"Horizontal\""},
        {R"({"axes": {"Horizontal": {"negative": ["a", 3], "positive": ["d"]}}})", "axis \"Horizontal\""},
        {R"({"controller": {"a": 5}})", "controller button \"a\""},
        {R"({"aliases": []})", "\"aliases\""},
    };
    for (const Case& c : cases) {
        const KeyBindings b = KeyBindings::parse(c.text, "test");
        EXPECT_TRUE(logged(c.logged)) << c.text;
        EXPECT_EQ(b.axes.at("Horizontal").positive, KeyBindings::defaults().axes.at("Horizontal").positive) << c.text;
        EXPECT_EQ(b.controller_key("a"), "space") << c.text;
    }
}

// The file is read only as a regular file within the size limit, never through a link, and
// nothing is ever written where a link points: the defaults stand in with one clear error.
TEST_F(KeyBindingsTest, ALinkASpecialFileOrAHugeFileGivesTheDefaultsAtOnce) {
    namespace fs = std::filesystem;
    const fs::path file = data_dir() / KeyBindings::kFileName, target = data_dir() / "elsewhere.json";
    struct Case {
        const char*           name;
        std::function<void()> make;
        const char*           logged;
    };
    // A FIFO with no writer would block a plain open for reading, and the endless device would
    // never reach an end of file. The huge file is one byte over the limit.
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", file); }, "symbolic link"},
        {"a link to a file", [&] { std::ofstream(target) << R"({"controller": {"a": "x"}})"; fs::create_symlink(target, file); }, "symbolic link"},
        {"a dangling link", [&] { fs::create_symlink(target, file); }, "symbolic link"},
        {"a folder", [&] { fs::create_directory(file); }, "not a regular file"},
        {"a huge file", [&] { std::ofstream(file) << std::string(KeyBindings::kMaxFileBytes + 1, ' '); }, "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a symbolic link deletes the link itself, so the device or target behind it is
        // untouched.
        fs::remove_all(file);
        fs::remove(target);
        c.make();
        // Cleared after the setup, so the count of one below covers the load alone.
        log().clear_capture();
        const KeyBindings b = KeyBindings::load_or_create(data_dir());
        EXPECT_EQ(b.to_json(), KeyBindings::defaults().to_json());
        EXPECT_TRUE(logged(c.logged, engine::LogLevel::error));
        EXPECT_EQ(log().captured().size(), 1u);
        EXPECT_EQ(fs::exists(target), std::string(c.name) == "a link to a file") << "nothing is made at the target";
    }
}

TEST_F(KeyBindingsTest, FileRebindsAxesAliasesAndControllerButtons) {
    std::ofstream(data_dir() / KeyBindings::kFileName)
        << R"({"axes": {"Horizontal": {"negative": ["J"], "positive": ["L"]}},
               "aliases": {"k": ["space", "Left Shift"]},
               "controller": {"a": "return", "b": ""}})";
    const KeyBindings b = KeyBindings::load_or_create(data_dir());
    // The key's own name comes first, in lower case, followed by its aliases in file order.
    EXPECT_EQ(b.names_for("K"), (std::vector<std::string>{"k", "space", "left shift"}));
    EXPECT_EQ(b.names_for("x"), (std::vector<std::string>{"x"}));
    EXPECT_EQ(b.controller_key("a"), "return");
    EXPECT_EQ(b.controller_key("b"), "") << "an empty binding unbinds the button";
    EXPECT_EQ(b.axes.at("Vertical").positive, KeyBindings::defaults().axes.at("Vertical").positive);

    auto& in = engine::input(engine());
    b.apply_axes(in);
    in.press_key("l");
    run_frames(1);
    EXPECT_EQ(in.axis("Horizontal"), 1);
    // Released before "d" goes down, so the zero below can only mean that "d" has no effect, not
    // that two keys cancel out.
    in.release_key("l");
    in.press_key("d");
    run_frames(1);
    EXPECT_EQ(in.axis("Horizontal"), 0) << "the old key no longer moves the axis";
}

}  // namespace
