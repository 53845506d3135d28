// Start-up of the ad-network manager: the remote-configuration stop, the memory rule, consent,
// the initialisation guard, preloading and the identifiers in use.
#include "tests/game_ads/manager_fixture.h"

namespace ads_testing {
namespace {

using kits::ads_sdk::ConsentInformation;
using kits::ads_sdk::ConsentRegion;
using kits::ads_sdk::ConsentStatus;
using kits::ads_sdk::NetworkSettings;

// The unit expected wherever the manager ends up with test identifiers: in test mode, and when the
// settings file cannot be used.
const char* const kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";

// Counts the "request" stage alone. An initialisation also leaves a "complete" entry in the
// history, so counting by kind would give more than one for a single start-up.
int init_requests(ManagerTest& t) {
    int n = 0;
    for (auto& e : t.network().history())
        if (e.value("kind", "") == "init" && e.value("stage", "") == "request") ++n;
    return n;
}

class ManagerStartup : public ManagerTest {};

// The show calls come after the stop and aim at slots that exist, so the zero counts cover later
// requests as well as start-up. The three seconds give a late consent form or load time to appear
// before the history is read.
TEST_F(ManagerStartup, RemoteConfigurationWithTestModeOffStopsEverything) {
    auto& m = start(1, 1, 1, [](AdmobManager& m) {
        // Both flags are needed for the stop. The next test leaves test mode at its default, which
        // is on, and the manager then starts in spite of remote configuration.
        m._UseRemoteConfig = true;
        m._TestMode        = false;
        m._BannerAdUnit.resize(1);
    });
    EXPECT_TRUE(logged("Import Firebase RemoteConfig"));
    m.Show_BannerAd(0);
    m.ShowInterstitialAd(0);
    m.ShowRewardedAd(0, {}, {});
    settle(3);
    EXPECT_EQ(init_requests(*this), 0);
    EXPECT_EQ(count("load"), 0);
    EXPECT_EQ(count("consent_form"), 0);
}

TEST_F(ManagerStartup, RemoteConfigurationWithTestModeOnStartsNormally) {
    start(1, 0, 0, [](AdmobManager& m) { m._UseRemoteConfig = true; });
    settle(3);
    EXPECT_FALSE(logged("Import Firebase RemoteConfig"));
    EXPECT_EQ(init_requests(*this), 1);
    EXPECT_GE(count("load", "interstitial"), 1);
}

// The limit lies between 1023 and 1024 MB: 1023 counts as low, 1024 does not. With the rule
// switched off even 512 MB starts normally, so lowRam reports the outcome of the rule and not just
// the size of the memory.
TEST_F(ManagerStartup, MemoryRule) {
    struct Case {
        bool rule_on;
        int  memory_mb;
        bool low;
    };
    for (const Case c : {Case{true, 1023, true}, Case{true, 1024, false}, Case{false, 512, false}}) {
        SCOPED_TRACE(c.memory_mb);
        // Must come first in the loop: it installs the SDKs again, which puts the consent region
        // back to NotRegulated, so an edit made before it would be lost.
        fresh_run();
        network().change_settings([](NetworkSettings& s) { s.consent_region = ConsentRegion::Regulated; });
        engine().device().set_memory_override(c.memory_mb);
        auto& m = start(1, 0, 0, [&](AdmobManager& m) { m.StopShowingAdsOnLowEndDevices = c.rule_on; });
        settle(3);
        EXPECT_FLOAT_EQ(m.deviceRam, static_cast<float>(c.memory_mb));
        EXPECT_EQ(m.lowRam, c.low);
        // The low case runs first, while no consent is stored, so a missing form can be put down
        // to the memory rule. In the later cases the number of forms depends on what an earlier
        // run stored, so it is not checked.
        if (c.low) {
            EXPECT_EQ(count("consent_form"), 0);  // consent is kept across the runs of this test
        }
        EXPECT_EQ(init_requests(*this), c.low ? 0 : 1);
        EXPECT_EQ(count("load", "interstitial") > 0, !c.low);
        if (c.low) {
            m.ShowInterstitialAd(0);
            EXPECT_TRUE(logged("LowRAM so returning without destroy banner"));
        }
    }
}

TEST_F(ManagerStartup, ConsentGatheredNowInitialisesAfterTheForm) {
    // The fixture's default region asks for no consent; without this change no form would appear
    // and initialisation would not have to wait for one.
    network().change_settings([](NetworkSettings& s) { s.consent_region = ConsentRegion::Regulated; });
    start(1, 0, 0);
    EXPECT_EQ(init_requests(*this), 0);  // nothing before the consent form answered
    settle(3);
    EXPECT_TRUE(logged("Gathering consent."));
    EXPECT_TRUE(logged("Consent information updated."));
    EXPECT_TRUE(logged("Google Mobile Ads consent updated."));
    EXPECT_EQ(count("consent_form"), 1);
    EXPECT_EQ(init_requests(*this), 1);
    EXPECT_TRUE(logged("Google Mobile Ads initialization complete."));
    // The optional has three states: empty when no initialisation was requested or the last one
    // failed, false while a request is running, and true once it has completed.
    EXPECT_EQ(AdmobManager::_isInitialized, std::optional<bool>(true));
}

TEST_F(ManagerStartup, ConsentObtainedEarlierInitialisesAtOnceAndOnlyOnce) {
    network().change_settings([](NetworkSettings& s) { s.consent_region = ConsentRegion::Regulated; });
    // Set before start(), so that the manager finds the consent already there and need not wait
    // for the gather step.
    ConsentInformation::current().set_status(ConsentStatus::Obtained);
    start(1, 0, 0);
    EXPECT_EQ(init_requests(*this), 1);  // before the gather step has answered
    // False marks the request as running. This is what turns away the second request, made when
    // the gather step answers, and keeps the count at one below.
    EXPECT_EQ(AdmobManager::_isInitialized, std::optional<bool>(false));
    settle(3);
    EXPECT_TRUE(logged("Google Mobile Ads consent updated."));
    EXPECT_EQ(count("consent_form"), 0);
    EXPECT_EQ(init_requests(*this), 1);  // the gather step's own request returned at once
}

TEST_F(ManagerStartup, ConsentRefusedOrFailingLeavesTheSdkUninitialised) {
    struct Case {
        const char* name;
        std::function<void(NetworkSettings&)> edit;
        const char* line;
    };
    // A refusal is not an error: the gather step ends with the normal "updated" line, and
    // initialisation is held back by the answer itself. The other two cases fail at different
    // points of the gathering but log the same error text.
    const Case cases[] = {
        {"answered no", [](NetworkSettings& s) { s.consent_answer = false; }, "Google Mobile Ads consent updated."},
        {"update fails", [](NetworkSettings& s) { s.fail_consent_update = true; }, "Failed to gather consent with error: "},
        {"form fails", [](NetworkSettings& s) { s.fail_consent_form = true; }, "Failed to gather consent with error: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_run();
        // The region goes in together with the case's own edit, because in an unregulated region
        // the answer and the form would play no part.
        network().change_settings([&](NetworkSettings& s) {
            s.consent_region = ConsentRegion::Regulated;
            c.edit(s);
        });
        start(1, 0, 0);
        settle(3);
        EXPECT_TRUE(logged(c.line));
        EXPECT_EQ(init_requests(*this), 0);
        EXPECT_FALSE(AdmobManager::_isInitialized.has_value());
        EXPECT_EQ(count("load", "interstitial"), 0);
    }
}

// A failed initialisation does not hold back the preloading. The state goes back to empty and not
// to false, since false would read as a request still running and would turn away a later attempt.
TEST_F(ManagerStartup, FailedInitialisationStillPreloadsAndAllowsARetry) {
    network().change_settings([](NetworkSettings& s) { s.fail_init = true; });
    // With test mode off the preloading runs once, which makes exactly one load the right count;
    // in test mode the single slot would be requested twice.
    auto& m = start(1, 0, 0, [](AdmobManager& m) { m._TestMode = false; });
    settle(3);
    EXPECT_TRUE(logged("Google Mobile Ads initialization failed."));
    EXPECT_FALSE(AdmobManager::_isInitialized.has_value());
    EXPECT_EQ(count("load", "interstitial"), 1);
    EXPECT_NE(m._interstitialAd[0], nullptr);
}

// Outside test mode the routine runs once: one request a second, interstitials first, starting
// one second after initialisation completes.
TEST_F(ManagerStartup, PreloadingOrderAndSpacing) {
    // The unit names double as markers for the order of the requests. The lists must hold an entry
    // for each slot started below: one missing entry makes the manager fall back to test units,
    // and the names would be lost.
    write_ad_units({{"banner", nlohmann::json::array()},
                    {"interstitial", {"i0", "i1", "i2"}},
                    {"rewarded", {"r0", "r1"}},
                    {"rewarded_interstitial", {"ri0"}},
                    {"app_open", "ao"}});
    start(3, 2, 1, [](AdmobManager& m) { m._TestMode = false; });
    // Stays negative until the completion is seen, so the assertion after the loop catches a run
    // that never initialised.
    double init_done = -1;
    std::vector<std::pair<std::string, double>> loads;
    std::size_t seen = 0;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        run_frames(1);
        auto history = network().history();
        // The index is kept across frames, so an entry is handled once and gets the time of the
        // frame in which it appeared. That can be off by a frame, which the 0.05 s tolerance below
        // allows for.
        for (; seen < history.size(); ++seen) {
            const auto& e = history[seen];
            if (e.value("kind", "") == "init" && e.value("stage", "") == "complete") init_done = engine().time().real_time();
            // The app-open ad is requested as well, but it is not one of the spaced requests and
            // would upset the order and the count.
            if (e.value("kind", "") == "load" && e.value("format", "") != "app_open")
                loads.emplace_back(e.value("unit", ""), engine().time().real_time());
        }
    }
    ASSERT_GE(init_done, 0);
    const std::vector<std::string> order = {"i0", "i1", "i2", "r0", "r1", "ri0"};
    // Has to stop the test on a mismatch, because the loop below indexes loads by the positions of
    // order.
    ASSERT_EQ(loads.size(), order.size());
    // The expected delay is the position plus one second: i0 at 1 s, r0 (index 3) at 4 s and ri0
    // (index 5) at 6 s after initialisation.
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(loads[i].first, order[i]);
        // The completion reaches the manager one frame after the network recorded it.
        EXPECT_NEAR(loads[i].second - init_done, 1.0 * static_cast<double>(i + 1), 0.05);
    }
}

// Two slots in two passes give four requests. At one request a second, the five seconds leave room
// for both passes.
TEST_F(ManagerStartup, TestModeRunsThePreloadingTwice) {
    start(2, 0, 0);
    settle(5);
    EXPECT_EQ(count("load", "interstitial"), 4);
}

TEST_F(ManagerStartup, TestIdentifiersInTestMode) {
    // Test mode has to win over both sources of real identifiers: this file and the value set in
    // code for slot 0.
    write_ad_units({{"interstitial", {"configured"}}});
    auto& m = start(2, 1, 1, [](AdmobManager& m) {
        m._BannerAdUnit.resize(1);
        m._InterstitialAdUnit[0].ANDROID = "from code";
    });
    EXPECT_EQ(m._BannerAdId, std::vector<std::string>{"ca-app-pub-3940256099942544/6300978111"});
    EXPECT_EQ(m.InterstitialAdId, (std::vector<std::string>{kTestInterstitial, kTestInterstitial}));
    EXPECT_EQ(m.RewardedAdId, std::vector<std::string>{"ca-app-pub-3940256099942544/5224354917"});
    EXPECT_EQ(m.RewardedInterstitialAdId, std::vector<std::string>{"ca-app-pub-3940256099942544/5354046379"});
    EXPECT_EQ(m._AppOpenAdId, "ca-app-pub-3940256099942544/9257395921");
    // The number of slots follows the unit counts given to start(), not the file, which lists a
    // single interstitial.
    EXPECT_EQ(m._interstitialAd.size(), 2u);
    EXPECT_EQ(m._bannerViews.size(), 1u);
}

// Spaces, tabs and line breaks around an identifier are removed. The empty rewarded-interstitial
// list is acceptable because that format has no slots, so the file still counts as usable.
TEST_F(ManagerStartup, ConfiguredIdentifiersComeTrimmedFromTheSettingsFile) {
    write_ad_units({{"banner", {" b0\t"}},
                    {"interstitial", {"  i0  ", "i1"}},
                    {"rewarded", {"\nr0"}},
                    {"rewarded_interstitial", nlohmann::json::array()},
                    {"app_open", " ao "}});
    auto& m = start(2, 1, 0, [](AdmobManager& m) {
        m._TestMode = false;
        m._BannerAdUnit.resize(1);
    });
    EXPECT_EQ(m._BannerAdId, std::vector<std::string>{"b0"});
    EXPECT_EQ(m.InterstitialAdId, (std::vector<std::string>{"i0", "i1"}));
    EXPECT_EQ(m.RewardedAdId, std::vector<std::string>{"r0"});
    EXPECT_TRUE(m.RewardedInterstitialAdId.empty());
    EXPECT_EQ(m._AppOpenAdId, "ao");
    settle(1);
    // at(0) throws when no app-open ad was requested, so a missing load fails the test as well.
    EXPECT_EQ(entries("load", "app_open").at(0).value("unit", ""), "ao");
}

// Without usable settings the build falls back to the test units and says why.
TEST_F(ManagerStartup, MissingOrIncompleteSettingsFallBackToTestIdentifiers) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        const char* error;
    };
    // The "missing" case must stay first: fresh_run() keeps the data folder, so a file written by
    // another case would still be there.
    const Case cases[] = {
        {"missing", std::nullopt, "is missing from the data folder"},
        {"not json", std::string("{ not json"), "is not a JSON object"},
        {"slot lacks an entry", std::string(R"({"interstitial": ["only one"], "app_open": "ao"})"), "lacks an identifier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_run();
        if (c.file) std::ofstream(data_dir() / AdmobManager::kAdUnitsFile) << *c.file;
        // Two slots against the single identifier in the third case's file is what makes that file
        // incomplete.
        auto& m = start(2, 0, 0, [](AdmobManager& m) {
            m._TestMode                      = false;
            m._InterstitialAdUnit[0].ANDROID = "from code";
        });
        EXPECT_TRUE(logged(c.error, engine::LogLevel::error));
        // One gap rejects the whole file: slot 0 does not get "only one", and the app-open
        // identifier "ao" is dropped too. The value set in code is not used either.
        EXPECT_EQ(m.InterstitialAdId, (std::vector<std::string>{kTestInterstitial, kTestInterstitial}));
        EXPECT_EQ(m._AppOpenAdId, "ca-app-pub-3940256099942544/9257395921");
    }
}

TEST_F(ManagerStartup, RemoteConfigurationPlaceholders) {
    auto& m = build([](AdmobManager& m) {
        m._UseRemoteConfig = true;
        m._TestMode        = false;
    });
    // Called straight after build(), without starting the manager: the placeholders answer on
    // their own.
    m.RemoteConfigUpdate();
    EXPECT_TRUE(logged("Import Firebase RemoteConfig Or Check if TextMode is Active"));
    facade->DebugMode = false;
    m.JsonDataUpdate();
    EXPECT_TRUE(logged("Import Firebase RemoteConfig", engine::LogLevel::error));
}

// The same events that write status lines in the other tests must stay silent here. The second
// half removes the facade altogether, so the manager also has to cope with an empty Instance when
// it wants to log.
TEST_F(ManagerStartup, StatusLinesNeedTheFacadesDebugMode) {
    build();
    facade->DebugMode = false;
    manager->StartFunctions();
    settle(2);
    EXPECT_FALSE(logged("Google Mobile Ads Initializing."));
    AdsController::Instance = {};
    manager->ShowInterstitialAd(0);
    EXPECT_FALSE(logged("_InterstitialAdUnit is Null"));
}

}  // namespace
}  // namespace ads_testing
