// The dependency check's status and threads, events in the history and the event file, dropped
// events, concurrent logging, and a crash report written by a child process.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/store/preferences.h"
#include "kits/analytics_sdk/analytics_sdk.h"
#include "tests/support/fixture.h"

using namespace kits::analytics_sdk;

namespace {

class AnalyticsTest : public testing_support::EngineTest {
protected:
    AnalyticsTest() { install(engine()); }
    Analytics& analytics() { return Analytics::current(); }

    // Parsing throws on a line that is not complete JSON, so each use of this also checks that no
    // line in the event file is torn.
    std::vector<nlohmann::json> file_lines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(analytics().event_file());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(AnalyticsTest, DependencyCheckReportsTheSetStatusOnAWorkerThread) {
    for (auto status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableOther}) {
        SCOPED_TRACE(status_name(status));
        analytics().set_reported_status(status);
        // Stays empty unless the continuation runs, so a check that never answers cannot pass as
        // one of the statuses.
        std::optional<DependencyStatus> got;
        std::thread::id where;
        analytics().check_dependencies([&](DependencyStatus s) {
            got   = s;
            where = std::this_thread::get_id();
        });
        // Returns once the check's thread is done, which makes it right to read the two plain
        // locals here.
        analytics().wait_for_checks();
        EXPECT_EQ(got, status);
        EXPECT_NE(where, std::this_thread::get_id());
    }
    EXPECT_STREQ(status_name(DependencyStatus::UnavailableOther), "UnavailableOther");
    EXPECT_EQ(static_cast<int>(DependencyStatus::UnavailableOther), 7);
    // A number outside the enumeration gets the same name as UnavailableOther, so the function can
    // be given any stored value.
    EXPECT_STREQ(status_name(static_cast<DependencyStatus>(42)), "UnavailableOther");
}

// A hung check answers nothing until released, then with the status reported at the release; an
// SDK that ends with checks still held drops them without waiting.
TEST_F(AnalyticsTest, HungChecksAnswerOnlyWhenReleasedAndNeverHoldUpTheEnd) {
    analytics().set_hang_checks(true);
    std::atomic<int> answered{0};
    std::optional<DependencyStatus> got;
    analytics().check_dependencies([&](DependencyStatus s) {
        got = s;
        ++answered;
    });
    // One held check would continue on a worker thread and the other on the main thread, so both
    // routes are covered.
    analytics().check_dependencies([&](DependencyStatus) { ++answered; }, Analytics::ContinueOn::main_thread);
    // Must return although two checks are held: it waits for running checks, not for those kept
    // back. The frames after it would deliver a main-thread answer if there were one.
    analytics().wait_for_checks();
    run_frames(3);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(analytics().held_checks(), 2u);
    analytics().set_reported_status(DependencyStatus::UnavailableBroken);
    analytics().release_held_checks();
    analytics().wait_for_checks();
    // The worker's answer is in once the wait returns; the main-thread one still needs this frame.
    run_frames(1);
    EXPECT_EQ(answered, 2);
    EXPECT_EQ(got, DependencyStatus::UnavailableBroken);
    EXPECT_EQ(analytics().held_checks(), 0u);

    analytics().check_dependencies([&](DependencyStatus) { ++answered; });
    restart();  // the SDK of the old run ends with the check held
    // The held check was dropped, not answered, so the count stays at the two released earlier.
    EXPECT_EQ(answered, 2);
}

TEST_F(AnalyticsTest, MainThreadContinuationRunsAtTheNextFrame) {
    struct Case {
        Analytics::ContinueOn where;
        bool                  forced_by_setting;
    };
    // The two ways to the main thread: asked for by the call, or forced by the setting, which wins
    // over a call that asks for a worker.
    for (const Case c : {Case{Analytics::ContinueOn::main_thread, false}, Case{Analytics::ContinueOn::worker_thread, true}}) {
        analytics().set_continuations_on_main(c.forced_by_setting);
        std::atomic<bool> ran{false};
        std::thread::id   where;
        analytics().check_dependencies(
            [&](DependencyStatus) {
                where = std::this_thread::get_id();
                // Set last, so that the thread id is already written when the flag reads true.
                ran   = true;
            },
            c.where);
        analytics().wait_for_checks();
        // The check itself is finished, but its continuation is only queued until a frame runs.
        EXPECT_FALSE(ran);
        run_frames(1);
        EXPECT_TRUE(ran);
        EXPECT_EQ(where, std::this_thread::get_id());
    }
}

TEST_F(AnalyticsTest, EventsGoToTheHistoryAndTheEventFile) {
    EXPECT_FALSE(analytics().has_default_app());
    analytics().log_event("Game_Started");
    EXPECT_TRUE(analytics().has_default_app());  // made implicitly, as a real SDK does
    // The three texts are event name, parameter name and parameter value. They must be kept
    // exactly as given, with their leading commas, as the expected list below shows.
    analytics().log_event("adValue.CurrencyCode = USD", ", adValue.Value = 750", ", Formate = Rewarded video");
    analytics().log_event("group", {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    // Naming the type makes this a call with an empty parameter list, which must give an empty
    // object and not lose the event.
    analytics().log_event("empty group", std::vector<Parameter>{});

    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"name": "Game_Started", "params": {}},
        {"name": "adValue.CurrencyCode = USD", "params": {", adValue.Value = 750": ", Formate = Rewarded video"}},
        {"name": "group", "params": {"a": "1", "b": "2", "c": "3"}},
        {"name": "empty group", "params": {}}
    ])");
    EXPECT_EQ(analytics().take_history(), expected);
    EXPECT_TRUE(analytics().take_history().empty());

    auto lines = file_lines();
    // The loop indexes the expected list by line, so the sizes have to agree first.
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["name"], expected[i]["name"]);
        EXPECT_EQ(lines[i]["params"], expected[i]["params"]);
        // The time is written to the file only. History entries equal the expected list, which has
        // none, so the file's lines are compared field by field instead.
        EXPECT_TRUE(lines[i]["time"].is_number_integer());
    }
}

TEST_F(AnalyticsTest, EventsAreDroppedWhileCollectionIsOffOrTheSdkIsUnavailable) {
    analytics().set_collection_enabled(false);
    analytics().log_event("while off");
    // Each obstacle is removed before the next is set up, so every dropped event has a single
    // cause.
    analytics().set_collection_enabled(true);
    analytics().set_reported_status(DependencyStatus::UnavailableBroken);
    analytics().log_event("while unavailable");
    analytics().set_reported_status(DependencyStatus::Available);
    // An event without a name is dropped even while everything is available, and leaves a warning.
    analytics().log_event("");
    analytics().log_event("kept");
    auto history = analytics().history();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["name"], "kept");
    // Dropped events must stay out of the file as well as the history.
    EXPECT_EQ(file_lines().size(), 1u);
    EXPECT_TRUE(logged("an event without a name", engine::LogLevel::warning));
}

TEST_F(AnalyticsTest, SettingsOfTheHandlersStartUpAreKept) {
    analytics().set_user_property("sign_up_method", "Google");
    analytics().set_session_timeout(std::chrono::minutes(30));
    EXPECT_EQ(analytics().user_property("sign_up_method"), "Google");
    // A property that was never set gives no value, which differs from an empty text.
    EXPECT_EQ(analytics().user_property("other"), std::nullopt);
    EXPECT_EQ(analytics().session_timeout(), std::chrono::minutes(30));
    EXPECT_EQ(analytics().default_app().name(), App::kDefaultName);
}

TEST_F(AnalyticsTest, ConcurrentEventsAndBadTextKeepEveryLineWhole) {
    constexpr int kThreads = 4, kEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            // All threads write to the same history and file at once; a missing lock could mix or
            // lose lines.
            for (int i = 0; i < kEach; ++i) analytics().log_event("e", "thread", std::to_string(t));
        });
    for (auto& t : threads) t.join();
    // These bytes are not valid UTF-8, which the JSON library by default refuses to write by
    // throwing. The event must still end up as one line that parses.
    analytics().log_event("bad text", "value", std::string("\xff\xfe broken"));
    auto lines = file_lines();  // every line parses
    // Four threads with 50 events each plus the bad text make 201 lines.
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEach + 1));
    EXPECT_EQ(analytics().history().size(), lines.size());
}

TEST_F(AnalyticsTest, UncaughtExceptionInAChildProcessLeavesAFatalReportWithoutPlayerData) {
    // The name goes into a preference, a user property and an event, three places from which a
    // report might pick it up.
    const std::string player_name = "Zed Quarterback";
    engine::prefs().set_string("PlayerName", player_name);
    analytics().set_user_property("nickname", player_name);
    analytics().log_event("profile", "name", player_name);
    const auto folder = CrashReporter::current().report_folder();

    // The crash happens in a child process, since the uncaught exception ends the process it
    // occurs in.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Switched on in the child only, so the parent's terminate handler stays as it was.
        CrashReporter::current().set_report_uncaught_exceptions_as_fatal(true);
        // Thrown on a thread of its own because the test framework can catch what a test body
        // throws; an exception that leaves a thread's function goes straight to std::terminate.
        std::thread([] { throw std::out_of_range("slot 9 is past the end"); }).join();
        ::_exit(0);  // not reached: the exception ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Writing the report must not swallow the crash: the child still dies by the abort signal.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);

    // Iterating over a missing folder would throw, so its existence is settled first.
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    std::vector<std::filesystem::path> reports;
    for (auto& entry : std::filesystem::directory_iterator(folder)) reports.push_back(entry.path());
    ASSERT_EQ(reports.size(), 1u);
    const std::string text = read_all(reports[0]);
    auto report = nlohmann::json::parse(text);
    EXPECT_EQ(report["fatal"], true);
    EXPECT_EQ(report["type"], "std::out_of_range");
    EXPECT_EQ(report["message"], "slot 9 is past the end");
    EXPECT_FALSE(report["stack"].empty());
    // Searches the raw text and not single fields, so the name would be found wherever it stood in
    // the report. The property's key must be absent too.
    EXPECT_EQ(text.find(player_name), std::string::npos);
    EXPECT_EQ(text.find("nickname"), std::string::npos);
}

TEST_F(AnalyticsTest, TerminateHandlerIsInstalledOnlyWhenAsked) {
    // The handler in place before the reporter is asked for anything, and the one each switch-off
    // has to bring back.
    const auto before = std::get_terminate();
    auto& reporter = CrashReporter::current();
    EXPECT_FALSE(reporter.reports_uncaught_exceptions_as_fatal());
    EXPECT_EQ(std::get_terminate(), before);
    reporter.set_report_uncaught_exceptions_as_fatal(true);
    EXPECT_NE(std::get_terminate(), before);
    reporter.set_report_uncaught_exceptions_as_fatal(false);
    EXPECT_EQ(std::get_terminate(), before);
    // Left on this time, so that putting the handler back falls to the end of the run.
    reporter.set_report_uncaught_exceptions_as_fatal(true);
    restart();  // the reporter of the ended run puts the previous handler back
    EXPECT_EQ(std::get_terminate(), before);
}

// A run that ends while a check's continuation still works with the crash reporter waits for it
// before the reporter goes (the sanitizer build sees a use after free otherwise).
TEST_F(AnalyticsTest, EndingTheRunWaitsForChecksThatUseTheCrashReporter) {
    auto&             reporter = CrashReporter::current();
    std::atomic<bool> done{false};
    analytics().check_dependencies([&reporter, &done](DependencyStatus) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the run start to end first
        // Uses the reporter while the main thread is already in restart(), so the reporter must
        // still exist at this point.
        reporter.set_report_uncaught_exceptions_as_fatal(true);
        reporter.set_report_uncaught_exceptions_as_fatal(false);
        done = true;
    });
    restart();
    // Already true when restart() returns, which holds only if the restart waited for the
    // continuation. The continuation refers to this local as well.
    EXPECT_TRUE(done);
}

// A long session keeps only the latest events in memory; the counts, the take and the event file
// still cover the whole run.
TEST_F(AnalyticsTest, TheHistoryKeepsTheLatestEventsWhileCountsCoverTheWholeRun) {
    const std::size_t total = Analytics::kHistoryLimit + 500;
    // A first batch is taken before the limit is reached, so the later take has to work with
    // entries both taken and dropped.
    for (std::size_t i = 0; i < 100; ++i) analytics().log_event("e", "i", std::to_string(i));
    EXPECT_EQ(analytics().take_history().size(), 100u);
    // The numbering carries on from 100, so each event's value is its position in the whole run.
    for (std::size_t i = 100; i < total; ++i) analytics().log_event(i % 2 ? "odd" : "e", "i", std::to_string(i));

    auto history = analytics().history();
    ASSERT_EQ(history.size(), Analytics::kHistoryLimit);
    // With 500 events more than the limit, those numbered 0 to 499 have gone and the oldest one
    // kept is 500.
    EXPECT_EQ(history.front()["params"]["i"], std::to_string(total - Analytics::kHistoryLimit));
    EXPECT_EQ(history.back()["params"]["i"], std::to_string(total - 1));
    // Events 100 to 499 were neither taken nor kept, so this take starts at the front of the
    // history.
    auto taken = analytics().take_history();  // what was not taken and is still kept
    ASSERT_EQ(taken.size(), Analytics::kHistoryLimit);
    EXPECT_EQ(taken.front(), history.front());
    // After a full take, only what is logged from here on may come back.
    analytics().log_event("last");
    ASSERT_EQ(analytics().take_history().size(), 1u);

    auto counts = analytics().event_counts();
    // The counts include events that have left memory, and so does the file below with its one
    // line per event.
    EXPECT_EQ(counts["e"] + counts["odd"], total);
    EXPECT_EQ(counts["last"], 1u);
    EXPECT_EQ(file_lines().size(), total + 1);
}

// An event file planted as a link in the data folder: events stay in memory, nothing is written
// at the link's target.
TEST_F(AnalyticsTest, AnEventFileThatIsALinkIsNotWrittenThrough) {
    // The target does not exist, so opening the link for writing would create it; its absence
    // afterwards shows that nothing went through.
    const auto target = analytics().event_file().parent_path() / "elsewhere.jsonl";
    // Fails if the event file is already there, so the link has to be made before the first event
    // is logged.
    std::filesystem::create_symlink(target, analytics().event_file());
    analytics().log_event("kept in memory");
    analytics().log_event("again");
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(analytics().history().size(), 2u);
    EXPECT_TRUE(logged("symbolic link", engine::LogLevel::error));
    // Two events meet the link, but only the first may log the error; one message per event would
    // flood the log.
    EXPECT_EQ(log().captured().size(), 1u) << "told once";
}
