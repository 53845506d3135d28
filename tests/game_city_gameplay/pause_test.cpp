// Pause, resume, restart and return with their waits; the music and sound switches, the click
// and horn sounds and the driving-control choice.
#include <functional>

#include "tests/game_city_gameplay/city_fixture.h"

#include "engine/media/audio_mixer.h"
#include "kits/vehicle/driving_controls.h"
#include "tests/support/case_name.h"

namespace city_tests {
namespace {

// Takes the running controller through pause and resume, leaving for another scene, the audio
// switches and the driving-control choice, and checks what is shown, heard and stored around each
// wait. The fixture builds the city, registers the scenes and then starts; Leave and Switches
// inherit that order, while StoredControls derives from CityTest because its preference has to be
// stored between building and starting. Timed tests take now() just before the call and then look
// on both sides of a wait with before and after, in rising order of time.
struct Pause : CityTest {
    void SetUp() override {
        build_city();
        // The registered scenes build nothing, so the tests recognise a finished load by the
        // active scene's name alone.
        engine().set_build_list({{0, "boot", [](engine::Scene&) {}},
                                 {3, "MainMenu", [](engine::Scene&) {}},
                                 {4, "gameplay", [](engine::Scene&) {}}});
        start();
    }
};

TEST_F(Pause, MutesStopsTheCarAndOpensThePanelAfterTheAd) {
    // The start step leaves the engines off, so the engine is switched on here; otherwise the
    // check that pausing stops it would pass with nothing done.
    controller(city->cars[city->carno]).engine_running = true;
    city->rcc_canvas->set_active(true);
    const double t0 = now();
    city->pause();
    EXPECT_EQ(engine::audio().volume(), 0);
    // Pausing silences and hides but does not freeze: the time scale is still 1 while the waits
    // run.
    EXPECT_EQ(engine::time_scale(), 1);
    EXPECT_TRUE(active(city->loadingpanel));
    EXPECT_FALSE(active(city->rcc_canvas));
    EXPECT_FALSE(controller(city->cars[city->carno]).engine_running);  // also when on foot
    EXPECT_TRUE(banner_shown(2));

    // The ad is due at 2.5 s and the panel at 4.5 s, two seconds later. Looking just before and
    // just after each moment catches a step that comes early as well as one that comes late.
    before(t0, 2.5);
    EXPECT_EQ(interstitials(), 0);
    after(t0, 2.5);
    EXPECT_EQ(interstitials(), 1);
    before(t0, 4.5);
    EXPECT_FALSE(active(city->pausepanel));
    EXPECT_TRUE(banner_shown(2));
    after(t0, 4.5);
    EXPECT_FALSE(banner_shown(2));
    // The count is still 1, so the step that opens the panel shows no second ad.
    EXPECT_EQ(interstitials(), 1);
    EXPECT_FALSE(active(city->loadingpanel));
    EXPECT_TRUE(active(city->pausepanel));

    city->resume();
    // No frame runs between resume and these checks: sound, panel and engine have to be back when
    // the call returns.
    EXPECT_EQ(engine::audio().volume(), 1);
    EXPECT_FALSE(active(city->pausepanel));
    EXPECT_TRUE(controller(city->cars[city->carno]).engine_running);
}

// The driving controls come back after the pause only to a driver, never to the player on foot
// (or in the helicopter), whose own controls own the screen.
TEST_F(Pause, ResumeBringsTheDrivingControlsBackOnlyWhileDriving) {
    struct Case {
        const char* name;
        bool        driving;
    };
    for (const Case c : {Case{"on foot", false}, Case{"driving", true}}) {
        SCOPED_TRACE(c.name);
        // No car is boarded; driving is staged by switching the camera object and the canvas
        // together, and resume has to tell the two cases apart from that.
        rcc_camera_object()->set_active(c.driving);
        city->rcc_canvas->set_active(c.driving);
        city->pause();
        // Five seconds reach past the 4.5 s wait, so the panel is open and there is a finished
        // pause to resume from.
        run_seconds(5);
        ASSERT_TRUE(active(city->pausepanel));
        ASSERT_FALSE(active(city->rcc_canvas));
        city->resume();
        run_frames(1);
        EXPECT_EQ(active(city->rcc_canvas), c.driving);
    }
}

// A mission's result panel holds the player's next choice: a pause pressed while it shows is
// refused, one staged when the result came gives way to it, and an open pause closes for it; the
// two panels never stand on screen together.
TEST_F(Pause, AResultPanelIsNeverCoveredOrJoinedByThePausePanel) {
    struct Case {
        const char* name;
        double      pause_at;   // seconds after the start; the result shows at 1 s
        bool        mission_failed;
    };
    for (const Case c : {Case{"pause during the fail panel", 2, true}, Case{"pause during the passed panel", 2, false},
                         Case{"result during the pause's ad", 0, true}, Case{"result over an open pause", -6, false}}) {
        SCOPED_TRACE(c.name);
        // The cases share one city, so both result panels are cleared first; one left from the
        // case before would already refuse the new pause.
        city->failpanel->set_active(false);
        city->mission_passed->set_active(false);
        const Object result = c.mission_failed ? city->failpanel : city->mission_passed;
        // With pause_at 0 the pause runs 1 s before the result, so its panel is still 3.5 s away.
        // With -6 it runs 1 - (-6) = 7 s and the panel is already open.
        if (c.pause_at < 1) {
            city->pause();
            run_seconds(1 - c.pause_at);
        }
        city->show_result(result);
        // A value above 1 selects the opposite order: the pause is pressed straight after the
        // result is shown.
        if (c.pause_at > 1) city->pause();
        // Twelve steps of 0.5 s cover 6 s, more than the 4.5 s a pause needs to open its panel.
        // Looking after each step also catches a panel that opens and is closed again later.
        for (int step = 0; step < 12; ++step) {
            run_seconds(0.5);
            ASSERT_FALSE(active(city->pausepanel)) << "after " << 0.5 * (step + 1) << " s";
        }
        EXPECT_TRUE(active(result));
        EXPECT_FALSE(active(city->loadingpanel));
        EXPECT_EQ(engine::audio().volume(), 1) << "the pause's mute is undone";
    }
}

// The member pointer lets one test body run both ways of leaving; scene is the name expected to be
// active afterwards.
struct LeaveCase {
    const char* name;
    void (gameplay::*op)();
    const char* scene;
};

struct Leave : Pause, ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leave, ShowsTheAdThenLoadsTheScene) {
    // Sound and time start from values the operation has to correct, so the checks for 1 below
    // cannot pass by default.
    engine::audio().set_volume(0);
    engine::set_time_scale(0.5);
    const double t0 = now();
    std::invoke(GetParam().op, city);
    EXPECT_TRUE(active(city->loadingpanel));
    EXPECT_EQ(engine::time_scale(), 1);
    EXPECT_EQ(engine::audio().volume(), 1);
    EXPECT_TRUE(banner_shown(2));
    before(t0, 2.5);
    EXPECT_EQ(interstitials(), 0);
    before(t0, 4.5);
    EXPECT_EQ(interstitials(), 1);
    EXPECT_TRUE(banner_shown(2));
    // Just before 4.5 s the old scene is still the active one, so the load does not start with the
    // ad.
    EXPECT_EQ(engine().active_scene()->name(), "test");
    after(t0, 4.5);
    run_frames(1);  // the load is applied at the start of the next frame
    EXPECT_FALSE(banner_shown(2));
    EXPECT_EQ(engine().active_scene()->name(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Ops, Leave,
                         ::testing::Values(LeaveCase{"Restart", &gameplay::Restart, "gameplay"},
                                           LeaveCase{"home", &gameplay::home, "MainMenu"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The member pointers pick the two objects to compare and the audio source. The On and Off rows of
// a pair name the same two objects with shown and hidden exchanged.
struct SwitchCase {
    const char* name;
    void (gameplay::*op)();
    Object gameplay::*shown;
    Object gameplay::*hidden;
    engine::Ref<engine::AudioSource> gameplay::*source;
    bool        plays;
    const char* key;
    int         stored;
    int         flag;  // isaudiosource afterwards; -1: unchanged
};

struct Switches : Pause, ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switches, ShowHidePlayStoreAndFlush) {
    const auto& c = GetParam();
    // The flag starts opposite to the expected result: 1 gives false and 0 gives true. For the
    // music rows !(-1) is false as well, but the flag is not compared there.
    city->isaudiosource = !c.flag;
    std::invoke(c.op, city);
    EXPECT_TRUE(active(std::invoke(c.shown, city)));
    EXPECT_FALSE(active(std::invoke(c.hidden, city)));
    EXPECT_EQ(playing(std::invoke(c.source, city)), c.plays);
    // The fallback of -1 differs from both stored values, 0 and 1, so a key that was never written
    // fails the check.
    EXPECT_EQ(prefs().get_int(c.key, -1), c.stored);
    EXPECT_EQ(prefs().pending_changes(), 0u);  // flushed at once
    if (c.flag >= 0) {
        EXPECT_EQ(city->isaudiosource, c.flag == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Switches,
    ::testing::Values(
        SwitchCase{"MusicOn", &gameplay::MusicOn, &gameplay::musicon, &gameplay::musiccoff, &gameplay::Gameplay_music, true, "music", 1, -1},
        SwitchCase{"MusicOff", &gameplay::MusicOff, &gameplay::musiccoff, &gameplay::musicon, &gameplay::Gameplay_music, false, "music", 0, -1},
        SwitchCase{"SoundOn", &gameplay::SoundOn, &gameplay::sounddon, &gameplay::sounddoff, &gameplay::audioSource, true, "sound", 1, 1},
        SwitchCase{"SoundOff", &gameplay::SoundOff, &gameplay::sounddoff, &gameplay::sounddon, &gameplay::audioSource, false, "sound", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pause, ClickAfterSoundOffSwitchesTheFlagOnAndPlays) {
    // SoundOff leaves the flag false and the source stopped, so what is found afterwards comes
    // from the click.
    city->SoundOff();
    city->btn_sound();
    EXPECT_TRUE(city->isaudiosource);
    EXPECT_TRUE(playing(city->audioSource));
    EXPECT_EQ(city->audioSource->clip, city->clickSounds[0]);
}

TEST_F(Pause, ClickWarnsWithoutClipsOrWithAnEmptyClip) {
    city->clickSounds.clear();
    city->btn_sound();
    EXPECT_TRUE(logged("No AudioClips available in the clickSounds array.", engine::LogLevel::warning));
    // The flag is on even though there was no clip to play.
    EXPECT_TRUE(city->isaudiosource);

    // One null entry makes the list non-empty, so the click gets past the first warning and ends
    // at the second, for a source without a clip.
    city->clickSounds = {nullptr};
    city->btn_sound();
    EXPECT_TRUE(logged("AudioSource does not have an AudioClip assigned.", engine::LogLevel::warning));
}

TEST_F(Pause, HornPlays) {
    city->horn_sound();
    EXPECT_TRUE(playing(city->horn));
}

struct ControlCase {
    int stored;  // "MobileControl"; -99: absent
    int type;    // the kit's control type afterwards, starting from the joystick
};

struct StoredControls : CityTest, ::testing::WithParamInterface<ControlCase> {};

TEST_P(StoredControls, SelectTheKitsControlTypeAtStart) {
    build_city();
    // From the joystick, an absent value and 0, 1 and 2 must change the type; 3, 4 and -1 end on
    // the joystick, the type they started from.
    kits::vehicle::DrivingControls::set_control_type(kits::vehicle::kJoystick);
    // The marker -99 is never written, so that row really runs without the key. It gives the same
    // type as a stored 0.
    if (GetParam().stored != -99) prefs().set_int("MobileControl", GetParam().stored);
    start();
    EXPECT_EQ(kits::vehicle::DrivingControls::control_type(), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredControls,
                         ::testing::Values(ControlCase{-99, kits::vehicle::kSteeringWheel},
                                           ControlCase{0, kits::vehicle::kSteeringWheel},
                                           ControlCase{1, kits::vehicle::kTouchButtons},
                                           ControlCase{2, kits::vehicle::kTilt},
                                           ControlCase{3, kits::vehicle::kJoystick},
                                           ControlCase{4, kits::vehicle::kJoystick},
                                           ControlCase{-1, kits::vehicle::kJoystick}),
                         testing_support::CaseName{});

TEST_F(Pause, ControlButtonsStoreWithoutFlushing) {
    city->Arrowcontrols();
    EXPECT_EQ(kits::vehicle::DrivingControls::control_type(), kits::vehicle::kTouchButtons);
    EXPECT_EQ(prefs().get_int("MobileControl", -1), 1);
    // Unlike the music and sound switches, the control choice stays pending until something else
    // flushes the preferences.
    EXPECT_GT(prefs().pending_changes(), 0u);
    city->SteeringControls();
    EXPECT_EQ(kits::vehicle::DrivingControls::control_type(), kits::vehicle::kSteeringWheel);
    EXPECT_EQ(prefs().get_int("MobileControl", -1), 0);
}

}  // namespace
}  // namespace city_tests
