// The log's repeat counting and its bounded capture.
#include <string>

#include "engine/core/log.h"
#include "tests/support/fixture.h"

using engine::Log;
using engine::LogLevel;
using testing_support::EngineTest;

namespace {

// Counts captured lines of any level that contain the text, so a line ending in "(repeated N
// times)" counts too.
std::size_t lines_with(const Log& log, const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : log.captured())
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(Log, IdenticalErrorsWithinASecondAreCountedAndWrittenOnce) {
    Log log;
    log.set_echo(false);
    for (int i = 0; i < 100; ++i) log.write(LogLevel::error, "body at nan");
    // pass_time takes the clock's reading, not a step to add: the later 1.0 and 1.5 are half a
    // second apart.
    log.pass_time(0.99);
    for (int i = 0; i < 10; ++i) log.write(LogLevel::error, "body at nan");
    // Checked before the warning below is written, since that line has the same text and would be
    // counted as well.
    EXPECT_EQ(lines_with(log, "body at nan"), Log::kFirstRepeats);

    log.write(LogLevel::warning, "body at nan");  // another level: another source
    log.write(LogLevel::error, "body at inf");    // another text
    log.write(LogLevel::info, "frame");           // info lines are all written
    log.write(LogLevel::info, "frame");
    EXPECT_EQ(lines_with(log, "frame"), 2u);
    EXPECT_EQ(lines_with(log, "body at inf"), 1u);

    log.pass_time(1.0);
    log.write(LogLevel::error, "body at nan");
    const auto lines = log.captured();
    // 110 errors were written above and the first three went through, which leaves 107; the count
    // includes the line that reports it.
    EXPECT_EQ(lines.back().text, "body at nan (repeated 108 times)");  // 107 held back and this one
    log.pass_time(1.5);
    log.write(LogLevel::error, "body at nan");
    // At 1.5 only half a second has passed since the line at 1.0, so this error is held back and
    // the newest line stays the old one.
    EXPECT_EQ(log.captured().back().text, "body at nan (repeated 108 times)") << "one line a second after the first";
    log.pass_time(2.5);
    log.write(LogLevel::error, "body at nan");
    // The one held back at 1.5 and this one make 2; the count starts again after each line
    // written.
    EXPECT_EQ(log.captured().back().text, "body at nan (repeated 2 times)");
    log.pass_time(4);
    log.write(LogLevel::error, "body at nan");
    EXPECT_EQ(log.captured().back().text, "body at nan") << "nothing held back since: a plain line";
}

TEST(Log, CaptureKeepsTheNewestLinesOnly) {
    Log log;
    log.set_echo(false);
    // Ten lines more than the capture may hold, so the oldest must go.
    const std::size_t total = Log::kMaxCapturedLines + 10;
    for (std::size_t i = 0; i < total; ++i) log.write(LogLevel::info, "line " + std::to_string(i));
    const auto lines = log.captured();
    // Only an upper bound: the test leaves open how many lines remain after old ones are dropped.
    EXPECT_LE(lines.size(), Log::kMaxCapturedLines);
    EXPECT_EQ(lines.back().text, "line " + std::to_string(total - 1));
    // Nothing was taken before, yet the untaken lines are bounded too.
    EXPECT_LE(log.take_new_lines().size(), Log::kMaxCapturedLines);
}

namespace {

class ThrowsEveryFrame : public engine::Component {
public:
    void on_update() override { throw std::runtime_error("broken hook"); }
};

}  // namespace

TEST_F(EngineTest, AHookThatThrowsEveryFrameWritesAboutOneLineASecond) {
    make("broken").add<ThrowsEveryFrame>();
    run_frames(600);  // ten seconds at 60 frames a second
    const std::size_t lines = lines_with(engine().log(), "broken hook");
    // The first three errors are written, then about one line for each further second, some 12 in
    // all. The range leaves room for where the seconds fall between frames.
    EXPECT_GE(lines, 11u);
    EXPECT_LE(lines, 14u);
    // A full second at 60 frames: 59 held back and the one that is written.
    EXPECT_TRUE(logged("broken hook (repeated 60 times)", LogLevel::error));
}
