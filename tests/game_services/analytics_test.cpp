// Analytics start-up and events: the initializer's check, the handler's guard and group event,
// the start-up checks on worker threads, their failure lines, and the status lines.
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/ads/ads_controller.h"
#include "game/services/analyics_int_inliz.h"
#include "game/services/crashlytics_init.h"
#include "game/services/fire_base_initializer.h"
#include "game/services/firebase_analytics_handler.h"
#include "game/services/firebase_remote_config_handler.h"
#include "kits/analytics_sdk/analytics_sdk.h"
#include "tests/support/fixture.h"

namespace {

using kits::analytics_sdk::Analytics;
using kits::analytics_sdk::DependencyStatus;

// Each test runs with the SDK installed in its engine and reads the results back through sdk():
// the event history, the reported status and the switches. Components are added inside build
// scopes, and frames are run by hand, so a test decides when start-up work may go on.
class AnalyticsTest : public testing_support::EngineTest {
protected:
    // Installed in the constructor so that the SDK is there before a test body creates a component
    // or calls sdk().
    AnalyticsTest() { kits::analytics_sdk::install(engine()); }

    Analytics& sdk() { return Analytics::current(); }

    // Creates the handler on the first call and returns the same one afterwards. Instance must be
    // set by the time the build scope closes, because it is dereferenced straight after with no
    // frame in between.
    FirebaseAnalyticsHandler& handler() {
        if (!FirebaseAnalyticsHandler::Instance) {
            engine::Engine::BuildScope scope(engine());
            make("analytics").add<FirebaseAnalyticsHandler>();
        }
        return *FirebaseAnalyticsHandler::Instance;
    }
    // A facade on an inactive object: only its debug switch is used.
    AdsController& facade(bool debug) {
        engine::Engine::BuildScope scope(engine());
        auto& o = make("facade");
        o.set_active(false);
        auto& f   = o.add<AdsController>();
        f.DebugMode = debug;
        // Assigned by hand: the object was made inactive before the component was added, so the
        // helper does not count on the component registering itself.
        AdsController::Instance = &f;
        return f;
    }
    template <class T>
    void add_at_start() {
        {
            engine::Engine::BuildScope scope(engine());
            make("check").add<T>();
        }
        // The order matters: the first frame lets the component start its check, the wait blocks
        // until the worker is done, and the last frame gives work handed back to the main thread a
        // chance to run.
        run_frames(1);
        sdk().wait_for_checks();
        run_frames(1);
    }
};

TEST_F(AnalyticsTest, EventsBeforeInitialisationAreDropped) {
    auto& h = handler();
    h.LogFirebaseEvent("early");
    h.LogFirebaseEvent("early", "p", "v");
    h.LogFirebaseEvent_Group("early", 1, {"p"}, {"v"});
    EXPECT_TRUE(sdk().history().empty());
    h.InitializeFirebase_Analytics();
    h.LogFirebaseEvent("late");
    h.LogFirebaseEvent("late", "p", "v");
    // Exactly the two late events are there, so the early ones were dropped for good and not
    // queued until initialisation.
    EXPECT_EQ(sdk().history(), (nlohmann::json{{{"name", "late"}, {"params", nlohmann::json::object()}},
                                               {{"name", "late"}, {"params", {{"p", "v"}}}}}));
}

TEST_F(AnalyticsTest, InitialisationSetsTheSdkUp) {
    // The two log lines checked below are status lines, which are written only while a facade with
    // DebugMode on exists.
    facade(true);
    handler().InitializeFirebase_Analytics();
    EXPECT_TRUE(sdk().collection_enabled());
    EXPECT_EQ(sdk().user_property("sign_up_method"), std::optional<std::string>("Google"));
    EXPECT_EQ(sdk().session_timeout(), std::chrono::minutes(30));
    EXPECT_TRUE(logged("Enabling data collection."));
    EXPECT_TRUE(logged("Set user properties."));
}

TEST_F(AnalyticsTest, GroupEvent) {
    auto& h = handler();
    h.InitializeFirebase_Analytics();
    struct Case {
        int                      total;
        std::vector<std::string> names;
        std::vector<std::string> values;
        nlohmann::json           sent;  // null: nothing sent
    };
    // The total says how many pairs to send, and both lists must be at least that long. Total 2
    // with three names sends a and b and ignores c; total 3 with two names, or total 2 with one
    // value, sends nothing and logs an error. Zero is valid and gives an event without parameters,
    // while -1 is refused.
    const Case cases[] = {
        {2, {"a", "b", "c"}, {"1", "2", "3"}, {{"a", "1"}, {"b", "2"}}},
        {0, {}, {}, nlohmann::json::object()},
        {3, {"a", "b"}, {"1", "2", "3"}, nullptr},
        {2, {"a", "b"}, {"1"}, nullptr},
        {-1, {"a"}, {"1"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        // Emptying the history and the captured log before each row keeps an event or error of an
        // earlier row from satisfying this one.
        sdk().take_history();
        log().clear_capture();
        h.LogFirebaseEvent_Group("group", c.total, c.names, c.values);
        auto sent = sdk().take_history();
        if (c.sent.is_null()) {
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(logged("nothing sent", engine::LogLevel::error));
        } else {
            // An assertion, not an expectation, because the next line indexes the first entry.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0]["params"], c.sent);
        }
    }
}

TEST_F(AnalyticsTest, SecondHandlerRemovesItself) {
    auto& first = handler();
    {
        engine::Engine::BuildScope scope(engine());
        make("second").add<FirebaseAnalyticsHandler>();
    }
    // The duplicate has this one frame to remove itself. Only the component goes, so the search by
    // type finds one handler while the object named "second" is still found.
    run_frames(1);
    EXPECT_EQ(FirebaseAnalyticsHandler::Instance.get(), &first);
    EXPECT_EQ(engine().find_all<FirebaseAnalyticsHandler>().size(), 1u);
    EXPECT_NE(engine().find_object("second"), nullptr);  // the object stays
}

TEST_F(AnalyticsTest, InitializerInitialisesTheHandlerOnTheMainThread) {
    auto& h = handler();
    {
        engine::Engine::BuildScope scope(engine());
        make("firebase").add<FireBaseInitializer>();
        make("firebase 2").add<FireBaseInitializer>();
    }
    sdk().wait_for_checks();
    // The check ends on a worker, so a frame has to run after the wait before the handler is
    // initialised on the main thread.
    run_frames(1);
    ASSERT_TRUE(FireBaseInitializer::Instance);
    // Two initializers were built; the first keeps Instance and the later one does not replace it.
    EXPECT_EQ(FireBaseInitializer::Instance->object().name, "firebase");
    EXPECT_TRUE(FireBaseInitializer::Instance->_firebaseInitialized);
    EXPECT_EQ(FireBaseInitializer::Instance->_dependencyStatus, DependencyStatus::Available);
    EXPECT_TRUE(h.isInitialized);
    engine().open_empty_scene("next", 1);
    run_frames(1);
    EXPECT_TRUE(FireBaseInitializer::Instance);  // kept across scene loads
}

TEST_F(AnalyticsTest, FailedChecksLogTheStatusOncePerComponent) {
    // Set before the components are built, so that all three checks report this status.
    sdk().set_reported_status(DependencyStatus::UnavailableOutdated);
    auto& h = handler();
    {
        engine::Engine::BuildScope scope(engine());
        make("firebase").add<FireBaseInitializer>();
        make("checks").add<analyics_int_inliz>();
        make("crashes").add<CrashlyticsInit>();
    }
    run_frames(1);
    sdk().wait_for_checks();
    run_frames(1);
    // Counted by hand because logged() only tells whether a line is present, while here each of
    // the three components must write its own.
    int failures = 0;
    for (auto& line : log().captured())
        if (line.level == engine::LogLevel::error &&
            line.text == "Could not resolve all Firebase dependencies: UnavailableOutdated")
            ++failures;
    EXPECT_EQ(failures, 3);
    EXPECT_FALSE(h.isInitialized);
    EXPECT_FALSE(FireBaseInitializer::Instance->_firebaseInitialized);
    EXPECT_EQ(FireBaseInitializer::Instance->_dependencyStatus, DependencyStatus::UnavailableOutdated);
    EXPECT_TRUE(sdk().history().empty());
    EXPECT_FALSE(kits::analytics_sdk::CrashReporter::current().reports_uncaught_exceptions_as_fatal());
}

// The start-up checks continue on a worker thread and reach only the SDK and the log: the event
// is sent without the handler being initialised, and the crash reporter is switched on.
TEST_F(AnalyticsTest, StartUpChecksOnWorkerThreads) {
    auto& h = handler();
    // The handler exists but is never initialised, so the event in the history cannot have passed
    // its guard; the component sends it to the SDK directly.
    add_at_start<analyics_int_inliz>();
    EXPECT_FALSE(h.isInitialized);
    EXPECT_TRUE(logged("Dependicies Found"));
    EXPECT_EQ(sdk().history(), (nlohmann::json{{{"name", "Game_Started"}, {"params", nlohmann::json::object()}}}));
    EXPECT_TRUE(sdk().has_default_app());
    add_at_start<CrashlyticsInit>();
    EXPECT_TRUE(kits::analytics_sdk::CrashReporter::current().reports_uncaught_exceptions_as_fatal());
    // Switched off again so that the setting cannot leak into a test that expects it off, such as
    // the one for failed checks.
    kits::analytics_sdk::CrashReporter::current().set_report_uncaught_exceptions_as_fatal(false);
}

// Each stage prints its own text, so one look at the log at the end can tell which stages wrote a
// line: no facade, debug off and debug on.
TEST_F(AnalyticsTest, StatusLinesNeedTheFacadesDebugMode) {
    FirebaseRemoteConfigHandler* remote_component = nullptr;
    {
        engine::Engine::BuildScope scope(engine());
        remote_component = &make("remote").add<FirebaseRemoteConfigHandler>();
    }
    auto& remote = *remote_component;
    auto& h      = handler();
    h.PrintStatus("no facade", false);
    remote.PrintStatus("no facade", true);
    auto& f = facade(false);
    h.PrintStatus("debug off", false);
    remote.PrintStatus("debug off", true);
    // Changed on the same facade, which shows that the switch is read at each print and not
    // remembered from an earlier one.
    f.DebugMode = true;
    h.PrintStatus("debug on", false);
    remote.PrintStatus("remote on", true);
    EXPECT_FALSE(logged("no facade"));
    EXPECT_FALSE(logged("debug off"));
    EXPECT_TRUE(logged("debug on", engine::LogLevel::info));
    EXPECT_TRUE(logged("remote on", engine::LogLevel::info));
    // Adding the component and printing through it neither fills dict nor sets Instance().
    EXPECT_TRUE(remote.dict.empty());
    EXPECT_FALSE(FirebaseRemoteConfigHandler::Instance());
}

}  // namespace
