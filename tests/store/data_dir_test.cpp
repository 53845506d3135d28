/*
 * Checks which folder the engine picks for its data and which permissions that folder ends up
 * with. One test calls default_data_dir() under a table of environment values; the others open a
 * store, directly or by restarting the fixture's engine with a changed config, and then inspect
 * the file system. Environment changes go through a scoped helper, so later tests see the earlier
 * values again.
 */
#include "engine/store/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/store/preferences.h"
#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv, because the pointer from getenv may go stale once
        // the environment changes. An unset variable leaves old_ without a value, which is not the
        // same as one set to an empty string.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char*                name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path    expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/ana", "/xdg/data/streetline"},
        {nullptr, "/home/ana", "/home/ana/.local/share/streetline"},
        {"", "/home/ana", "/home/ana/.local/share/streetline"},
        {"relative/data", "/home/ana", "/home/ana/.local/share/streetline"},  // not valid by the XDG rules
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(engine::default_data_dir(), c.expected);
    }
}

class DataFolderTest : public testing_support::EngineTest {};

TEST_F(DataFolderTest, TheStoreCreatesItsFolderForTheOwnerOnly) {
    fs::path nested = data_dir() / "a" / "b";
    engine::Preferences store(nested);
    ASSERT_TRUE(fs::is_directory(nested));
    // Masking with perms::all leaves the nine read, write and execute bits, so a set-group-ID bit
    // inherited from the parent folder does not matter.
    EXPECT_EQ(fs::status(nested).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(nested / "prefs.sqlite"));
}

// A folder the player names (say --data-dir /tmp) is used as it is, never narrowed.
TEST_F(DataFolderTest, AnExistingFolderKeepsItsPermissions) {
    fs::path shared = data_dir() / "shared";
    fs::create_directories(shared);
    const auto open_to_all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(shared, open_to_all, fs::perm_options::replace);
    restart([&](engine::EngineConfig& config) { config.data_dir = shared; });
    engine::prefs().set_int("music", 0);
    EXPECT_TRUE(engine::prefs().flush());
    EXPECT_EQ(fs::status(shared).permissions() & fs::perms::all, open_to_all);
}

TEST_F(DataFolderTest, AnEmptyDataDirMeansTheDefaultFolder) {
    // Set before the restart, so that the new engine finds it when it works out the default
    // folder.
    ScopedEnv xdg("XDG_DATA_HOME", (data_dir() / "xdg").c_str());
    restart([](engine::EngineConfig& config) { config.data_dir.clear(); });
    engine::prefs().set_int("music", 0);
    EXPECT_TRUE(engine::prefs().flush());
    EXPECT_TRUE(fs::exists(data_dir() / "xdg" / "streetline" / "prefs.sqlite"));
    EXPECT_EQ(fs::status(data_dir() / "xdg" / "streetline").permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
