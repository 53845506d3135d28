// The command line of the executable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

using app::parse_options;

// Gives the parser argument lists and compares either the options it fills in or the error text it
// returns. The success test asserts that the result is ok before it reads the options, while the
// failure test compares the exact message. Values may follow a flag as the next argument or after
// an equals sign.
TEST(Options, ReadsEveryFlag) {
    auto r = parse_options({"--headless", "--script", "-", "--data-dir", "/tmp/x", "--device-ram", "2048", "--seed",
                            "42", "--fps=30", "--ads-debug", "--ads-test-mode", "off", "--screenshot", "shot.png"});
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.data_dir, "/tmp/x");
    EXPECT_EQ(o.device_ram_mb, 2048);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.fps, 30);
    EXPECT_TRUE(o.ads_debug);
    // An unset optional does not equal false, so this also proves that the flag was recorded as
    // given.
    EXPECT_EQ(o.ads_test_mode, false);
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_FALSE(o.autoplay);

    auto defaults = parse_options({});
    ASSERT_TRUE(defaults.ok());
    EXPECT_EQ(defaults.options.fps, 60);
    EXPECT_FALSE(defaults.options.ads_test_mode.has_value());
    EXPECT_FALSE(defaults.options.script.has_value());
}

TEST(Options, RefusesBadCommandLinesWithAReason) {
    struct Case {
        std::vector<std::string> args;
        std::string              error;
    };
    // A number must use up its whole text, so 60x is refused. In the "--script=" case the empty
    // text after the equals sign is the value, and the x that follows is not taken in its place.
    const Case cases[] = {
        {{"--fly"}, "unknown flag '--fly' (see --help)"},
        {{"headless"}, "unknown flag 'headless' (see --help)"},
        {{"--script"}, "--script needs a value (see --help)"},
        {{"--fps", "0"}, "--fps needs a frame rate from 1 to 1000, got '0'"},
        {{"--fps", "60x"}, "--fps needs a frame rate from 1 to 1000, got '60x'"},
        {{"--device-ram", "-5"}, "--device-ram needs a whole number of megabytes above 0, got '-5'"},
        {{"--seed", "abc"}, "--seed needs a whole number of 0 or more, got 'abc'"},
        {{"--ads-test-mode", "yes"}, "--ads-test-mode takes on or off, got 'yes'"},
        {{"--headless=1"}, "--headless takes no value"},
        {{"--script=", "x"}, "--script needs a file name or - for standard input"},
        {{"--script", "a.script", "--autoplay"}, "--script and --autoplay cannot be used together"},
    };
    for (const auto& c : cases) {
        auto r = parse_options(c.args);
        EXPECT_EQ(r.error, c.error) << c.args.front();
    }
}
