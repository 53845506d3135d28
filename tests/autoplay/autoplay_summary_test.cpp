// The autoplay's closing summary: stored values of any bytes, and counts over the whole run.
#include <sstream>

#include <gtest/gtest.h>

#include "app/autoplay_summary.h"
#include "engine/store/preferences.h"
#include "kits/ads_sdk/ads_sdk.h"
#include "tests/ui/ui_fixture.h"

namespace {

class AutoplaySummaryTest : public ui_tests::UiTest {
protected:
    std::ostringstream  out;
    app::AutoplayDriver driver{engine(), out};
};

// Text in the store came from outside: bytes that are not UTF-8 print as U+FFFD, never end the run.
TEST_F(AutoplaySummaryTest, StoredTextThatIsNotUtf8PrintsWithReplacementCharacters) {
    engine::prefs().set_string("PlayerName", std::string("Al\xff\xfe", 4));
    engine::prefs().set_string("Half", std::string("\xe2\x82", 2));  // a sequence cut short
    engine::prefs().set_float("Volume", 0.5f);
    std::ostringstream summary;
    app::AutoplaySummary().print(driver, summary);
    EXPECT_NE(summary.str().find("PlayerName = \"Al\xef\xbf\xbd\xef\xbf\xbd\""), std::string::npos) << summary.str();
    EXPECT_NE(summary.str().find("Half = \"\xef\xbf\xbd\""), std::string::npos) << summary.str();
    EXPECT_NE(summary.str().find("Volume = 0.5"), std::string::npos);
}

// The ad network keeps only its latest entries; the summary's counts still cover the whole run.
TEST_F(AutoplaySummaryTest, AdCountsCoverMoreThanTheKeptHistory) {
    kits::ads_sdk::install(engine());
    auto& network = kits::ads_sdk::Network::current();
    const std::size_t shows = kits::ads_sdk::Network::kHistoryLimit + 10;
    for (std::size_t i = 0; i < shows; ++i) network.record("show", kits::ads_sdk::AdFormat::banner, "b");
    network.record("opened", kits::ads_sdk::AdFormat::rewarded, "r");
    std::ostringstream summary;
    app::AutoplaySummary().print(driver, summary);
    EXPECT_NE(summary.str().find("banner " + std::to_string(shows)), std::string::npos) << summary.str();
    EXPECT_NE(summary.str().find("rewarded 1"), std::string::npos) << summary.str();
}

}  // namespace
