// Opening the game's files: links are not followed, only regular files of a bounded size are
// read, and nothing blocks on a special file.
#include "engine/core/file_access.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

#include <sys/stat.h>

#include "engine/core/log.h"
#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::LinkRule;

class FileAccessTest : public testing_support::EngineTest {
protected:
    fs::path path(const std::string& name) const { return data_dir() / name; }
    void     write_text(const fs::path& at, const std::string& text) { std::ofstream(at) << text; }
};

TEST_F(FileAccessTest, ReadsOnlyRegularFilesWithinTheLimitAndSaysWhyOtherwise) {
    write_text(path("target"), "hello");
    struct Case {
        const char*           name;
        std::function<void()> make;
        LinkRule              links;
        std::string           expected;  // the text read, or a part of the error
        bool                  read;
    };
    const Case cases[] = {
        {"a regular file", [&] { write_text(path("f"), "hello"); }, LinkRule::refuse, "hello", true},
        {"an empty file", [&] { write_text(path("f"), ""); }, LinkRule::refuse, "", true},
        {"exactly the limit", [&] { write_text(path("f"), std::string(64, 'x')); }, LinkRule::refuse, std::string(64, 'x'), true},
        {"one byte over the limit", [&] { write_text(path("f"), std::string(65, 'x')); }, LinkRule::refuse, "larger than 64", false},
        {"missing", [] {}, LinkRule::refuse, "No such file", false},
        {"a link", [&] { fs::create_symlink(path("target"), path("f")); }, LinkRule::refuse, "symbolic link", false},
        {"a link the player named", [&] { fs::create_symlink(path("target"), path("f")); }, LinkRule::follow, "hello", true},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path("f").c_str(), 0600), 0); }, LinkRule::refuse, "not a regular file", false},
        {"an endless device", [&] { fs::create_symlink("/dev/zero", path("f")); }, LinkRule::follow, "not a regular file", false},
        {"a folder", [&] { fs::create_directory(path("f")); }, LinkRule::refuse, "not a regular file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path("f"));
        c.make();
        std::string error;
        auto text = engine::read_regular_file(path("f"), 64, error, c.links);
        ASSERT_EQ(text.has_value(), c.read) << error;
        if (c.read) {
            EXPECT_EQ(*text, c.expected);
        } else {
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        }
    }
}

TEST_F(FileAccessTest, WritingNeverGoesThroughALinkNorToASpecialFile) {
    std::ofstream out;
    std::string   error;
    // A dangling link: its target is not created.
    fs::create_symlink(path("elsewhere"), path("dangling"));
    EXPECT_FALSE(engine::open_for_writing(out, path("dangling"), std::ios::app, error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(path("elsewhere")));
    // A link to an existing file: the file is not touched.
    write_text(path("target"), "kept");
    fs::create_symlink(path("target"), path("link"));
    EXPECT_FALSE(engine::open_for_writing(out, path("link"), std::ios::trunc, error));
    EXPECT_EQ(fs::file_size(path("target")), 4u);
    // A FIFO with nobody reading: refused at once instead of waiting for a reader.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(engine::open_for_writing(out, path("fifo"), std::ios::app, error));

    // A new file is made for the owner only and appended to.
    ASSERT_TRUE(engine::open_for_writing(out, path("new"), std::ios::app, error)) << error;
    out << "one\n";
    out.close();
    ASSERT_TRUE(engine::open_for_writing(out, path("new"), std::ios::app, error)) << error;
    out << "two\n";
    out.close();
    std::ifstream in(path("new"));
    std::string   all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "one\ntwo\n");
    EXPECT_EQ(fs::status(path("new")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// The log in the data folder planted as a link: nothing is written at its target, the game goes on.
TEST_F(FileAccessTest, ALogFileThatIsALinkIsNotWrittenThrough) {
    fs::create_symlink(path("elsewhere.log"), path("planted.log"));
    engine::Log log;
    log.open_file(path("planted.log"));
    log.write(engine::LogLevel::info, "a line");
    EXPECT_FALSE(fs::exists(path("elsewhere.log")));
    EXPECT_EQ(log.captured().size(), 1u);
}

}  // namespace
