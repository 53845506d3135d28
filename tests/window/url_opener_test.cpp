// Outside links in the window: https links reach the system's opener, anything else is refused
// with an error and never handed on, and a link the system cannot open is an error too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/window/url_opener.h"
#include "tests/support/fixture.h"

namespace {

class UrlOpenerTest : public testing_support::EngineTest {
protected:
    std::vector<std::string> handed_on;
    int                      system_answer = 0;

    void SetUp() override {
        engine().links().opener = engine::url_opener([this](const std::string& url) {
            handed_on.push_back(url);
            return system_answer;
        });
    }
};

TEST_F(UrlOpenerTest, OnlyHttpsLinksReachTheBrowser) {
    const std::vector<std::string> refused{"http://example.com", "file:///etc/passwd", "javascript:alert(1)", "https://",
                                           " https://example.com", "HTTPS://example.com", ""};
    for (const std::string& url : refused) engine().links().open(url);
    EXPECT_TRUE(handed_on.empty());
    EXPECT_TRUE(logged("only https links are opened", engine::LogLevel::error));
    engine().links().open("https://example.com/privacy?lang=en");
    EXPECT_EQ(handed_on, (std::vector<std::string>{"https://example.com/privacy?lang=en"}));
    EXPECT_EQ(engine().links().opened().size(), refused.size() + 1) << "every link is still recorded";
}

TEST_F(UrlOpenerTest, ALinkTheSystemCannotOpenIsAnError) {
    system_answer = -1;
    engine().links().open("https://example.com");
    EXPECT_TRUE(logged("Opening 'https://example.com' in the browser failed", engine::LogLevel::error));
}

}  // namespace
