// The boot scene's components, the gate of "Loading" with its two paths, and the click-sound rule.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "game/frontend/menu_controller.h"
#include "game/shell/click_sound.h"
#include "game/shell/dont_destroy_on_load.h"
#include "game/shell/loading_to_menu_.h"
#include "game/shell/plugin_manager.h"
#include "game/shell/scene_load.h"
#include "tests/game_shell/shell_fixture.h"

namespace shell_tests {
namespace {

// Searches only the root objects that the engine keeps across scene loads, so a child of a kept
// object is not found by its own name.
bool kept(engine::Engine& e, const std::string& name) {
    for (const auto& root : e.kept_objects().roots())
        if (root->name == name) return true;
    return false;
}

// The boot object is not marked and goes away with its scene, while the two marked objects live
// on. The load takes effect by the second frame, which leaves the first for "services" to be
// marked in time.
TEST_F(ShellTest, BootSceneLoadsTheSplashAndMarkedObjectsLiveOn) {
    {
        engine::Engine::BuildScope scope(engine());
        make("boot").add<SceneLoad>();
        make("plugins").add<PluginManager>();
        make("services").add<DontDestroyOnLoad>();
    }
    EXPECT_TRUE(kept(engine(), "plugins")) << "marked when created";
    EXPECT_FALSE(kept(engine(), "services")) << "marked only at its first frame";
    run_frames(1);
    EXPECT_TRUE(kept(engine(), "services"));
    run_frames(1);
    EXPECT_EQ(active_scene(), "splash");
    EXPECT_EQ(engine().active_scene()->build_index(), game::scene_table::kSplash.index);
    EXPECT_NE(engine().find_object("plugins"), nullptr);
    EXPECT_NE(engine().find_object("services"), nullptr);
    EXPECT_EQ(engine().find_object("boot"), nullptr);
}

// The gate switches between three panels, at most one shown at a time, and starts each wait
// itself. Tests therefore run frames up to just before and just after a switch and compare all
// three panels at once.
class GateTest : public ShellTest {
protected:
    GateTest() : ads(std::make_unique<AdWatch>(engine())) {}

    Loading_to_menu_* build() {
        engine::Engine::BuildScope scope(engine());
        auto& gate        = make("gate").add<Loading_to_menu_>();
        gate.loading      = panel("loading");
        gate.privacy      = panel("privacy");
        gate.daily_reward = panel("daily reward");
        return &gate;
    }
    // Which of loading, privacy and daily reward are shown.
    static std::vector<bool> panels(const Loading_to_menu_& g) {
        return {shown(g.loading), shown(g.privacy), shown(g.daily_reward)};
    }

    // Held by pointer because the watch is tied to one engine and its manager; after restart() it
    // has to be replaced by one built on the new run's engine.
    std::unique_ptr<AdWatch> ads;
};

using Panels = std::vector<bool>;

TEST_F(GateTest, LaunchPathAsksForPrivacyOnEveryLaunch) {
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        if (launch == 1) {
            // The restart also drops the scene list and the ad facade, so both are set up again
            // before the gate is built.
            restart();  // a new app run: nothing of the acceptance is kept
            use_scene_table();
            ads = std::make_unique<AdWatch>(engine());
        }
        // Slot 2 on and a stopped clock are the opposite of what the gate must leave: slots 0 and
        // 1 on, slot 2 off, time scale 1.
        ads->set_banner_shown(2, true);
        engine::set_time_scale(0);
        Loading_to_menu_* gate = build();
        EXPECT_EQ(Loading_to_menu_::Instance.get(), gate);
        run_frames(1);
        EXPECT_DOUBLE_EQ(engine().time().time_scale(), 1);
        EXPECT_EQ(engine().device().display_sleep_timeout, -1);
        EXPECT_TRUE(ads->banner_shown(0));
        EXPECT_TRUE(ads->banner_shown(1));
        EXPECT_FALSE(ads->banner_shown(2));
        EXPECT_EQ(panels(*gate), (Panels{true, false, false}));
        // The loading panel stays for 2 s. At 1.9 s it is still up, and 0.2 s later, at 2.1 s, the
        // privacy panel has replaced it.
        run_seconds(1.9);
        EXPECT_EQ(panels(*gate), (Panels{true, false, false}));
        run_seconds(0.2);
        EXPECT_EQ(panels(*gate), (Panels{false, true, false}));

        // Accepting brings the loading panel back for a second wait of the same length, which this
        // time ends at the daily reward.
        gate->accept_privacy();
        EXPECT_EQ(panels(*gate), (Panels{true, false, false}));
        run_seconds(2.1);
        EXPECT_EQ(panels(*gate), (Panels{false, false, true}));

        // Closing asks for one interstitial and begins the last 2 s wait, after which the menu
        // loads. The count is 1 in both launches because each has its own log.
        gate->close();
        EXPECT_EQ(ads->interstitials(), 1);
        EXPECT_EQ(panels(*gate), (Panels{true, false, false}));
        run_seconds(1.9);
        EXPECT_EQ(active_scene(), "test");
        run_seconds(0.2);
        EXPECT_EQ(active_scene(), "MainMenu");
    }
}

TEST_F(GateTest, DailyRewardPathSkipsThePrivacyPanel) {
    // Set before the gate's first frame, in which it chooses its path.
    MenuController::daily_reward = true;
    Loading_to_menu_* gate = build();
    // panel() creates the objects hidden, so they are switched on here; otherwise the check could
    // not show that the gate hides them.
    gate->loading->set_active(true);
    gate->privacy->set_active(true);
    run_frames(1);
    EXPECT_EQ(panels(*gate), (Panels{false, false, true}));
    EXPECT_TRUE(ads->banner_shown(0));
    // Three seconds outlast the 2 s wait of the launch path, so a routine started by mistake would
    // have changed the panels by now.
    run_seconds(3);
    EXPECT_EQ(panels(*gate), (Panels{false, false, true})) << "no waiting routine on this path";
    gate->close();
    EXPECT_EQ(ads->interstitials(), 1);
    run_seconds(2.1);
    EXPECT_EQ(active_scene(), "MainMenu");
}

TEST_F(GateTest, ClickSoundFollowsTheSwitchAndTheClipList) {
    const auto tick = engine::AudioClip::tone("tick", 880, 0.2);
    const auto tock = engine::AudioClip::tone("tock", 440, 0.2);
    enum class Heard { click, nothing, no_clips, no_clip };
    struct Case {
        const char*                                     what;
        bool                                            isaudiosource;
        std::vector<std::shared_ptr<engine::AudioClip>> clips;
        Heard                                           heard;
    };
    const Case cases[] = {
        {"on with a clip", true, {tick}, Heard::click},
        {"off with a clip", false, {tick}, Heard::nothing},
        {"on without clips", true, {}, Heard::no_clips},
        {"off without clips", false, {}, Heard::no_clips},
        {"on with a missing clip", true, {nullptr}, Heard::no_clip},
    };
    Loading_to_menu_* gate = build();
    gate->audioSource      = make("clicks").add<engine::AudioSource>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log().clear_capture();
        // Stopping the source and removing its clip keeps a click from an earlier row from passing
        // as this row's sound.
        gate->audioSource->stop();
        gate->audioSource->clip = nullptr;
        gate->isaudiosource     = c.isaudiosource;
        gate->clickSounds       = c.clips;
        gate->PlayClick();
        EXPECT_EQ(gate->audioSource->is_playing(), c.heard == Heard::click);
        // An empty list is reported even with the switch off, so the list is checked before the
        // switch. Comparing each result with the row also proves that the other warning stays
        // away.
        EXPECT_EQ(logged(shell::kNoClickClips, engine::LogLevel::warning), c.heard == Heard::no_clips);
        EXPECT_EQ(logged(shell::kNoClipAssigned, engine::LogLevel::warning), c.heard == Heard::no_clip);
    }

    // Every clip of the list is picked in time, none outside it.
    gate->isaudiosource = true;
    gate->clickSounds   = {tick, tock};
    std::set<std::string> heard;
    // If the picks are random and even, forty of them miss one of the two clips with a chance of 2
    // in 2^40, so the result is stable in practice.
    for (int i = 0; i < 40; ++i) {
        gate->PlayClick();
        // Works because PlayClick() puts the chosen clip on the source, where it can still be read
        // after the call.
        heard.insert(gate->audioSource->clip->name);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"tick", "tock"}));
}

}  // namespace
}  // namespace shell_tests
