// The menu's audio: the start by the stored switches, the four switch operations, and clicks by
// the shared rule.
#include <optional>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/store/preferences.h"
#include "game/frontend/sound_controller.h"
#include "game/common/pref_keys.h"
#include "tests/game_shell/shell_fixture.h"

namespace {

namespace keys = game::keys;

// Each test builds one controller with a looping source for music and one for effects, plus an on
// and an off graphic for each switch. The helper on() reads a switch back and checks that graphics
// and source agree, so the tests can change preferences or call the switch operations and then
// compare one value per switch.
class SoundTest : public shell_tests::ShellTest {
protected:
    // The argument is the click flag as a scene would set it; it is independent of the stored
    // sound switch.
    SoundController& build(bool isaudiosource) {
        engine::Engine::BuildScope scope(engine());
        auto& s         = make("sound").add<SoundController>();
        s.BGMusic       = source("music");
        s.audioSource   = source("effects");
        s.musicon       = panel("music on");
        s.musiccoff     = panel("music off");
        s.sounddon      = panel("sound on");
        s.sounddoff     = panel("sound off");
        s.isaudiosource = isaudiosource;
        s.clickSounds   = {engine::AudioClip::tone("click", 880, 0.1)};
        return s;
    }
    // A looping source does not run out by itself, so is_playing() changes only through the
    // controller.
    engine::Ref<engine::AudioSource> source(const char* name) {
        auto& s = make(name).add<engine::AudioSource>();
        s.clip  = engine::AudioClip::tone(name, 220, 60);
        s.loop  = true;
        return s;
    }
    // Compares the two graphics with each other and the source with the on graphic before
    // returning the state. It uses EXPECT because the fatal ASSERT macros cannot be used in a
    // function that returns a value.
    static bool on(const SoundController& s, bool music) {
        const auto& src = music ? s.BGMusic : s.audioSource;
        const bool  graphic_on  = shown(music ? s.musicon : s.sounddon);
        const bool  graphic_off = shown(music ? s.musiccoff : s.sounddoff);
        EXPECT_NE(graphic_on, graphic_off) << "exactly one graphic of a switch is shown";
        EXPECT_EQ(src->is_playing(), graphic_on);
        return graphic_on;
    }
};

TEST_F(SoundTest, StartFollowsTheStoredSwitches) {
    struct Case {
        std::optional<int> sound, music;  // nothing: the key is absent
        bool               sound_on, music_on;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, true, true}, {1, 1, true, true}, {0, 1, false, true},
        {1, 0, true, false},                      {2, -1, false, false},  // only 1 means on
    };
    for (const auto& c : cases) {
        // In the trace, 99 stands for an absent key.
        SCOPED_TRACE(testing::Message() << c.sound.value_or(99) << " " << c.music.value_or(99));
        auto& store = engine::prefs();
        // The cases share one store without a restart, so the values of the previous case have to
        // go first.
        store.delete_key(keys::kSound);
        store.delete_key(keys::kMusic);
        if (c.sound) store.set_int(keys::kSound, *c.sound);
        if (c.music) store.set_int(keys::kMusic, *c.music);
        // The flag is true even for cases with the sound off, which would reveal a start that
        // copied the stored switch into it.
        SoundController& s = build(true);
        run_frames(1);
        EXPECT_EQ(on(s, false), c.sound_on);
        EXPECT_EQ(on(s, true), c.music_on);
        EXPECT_TRUE(s.isaudiosource) << "the start leaves the click flag as the scene set it";
        // The old controller must be gone before the next case builds its own.
        engine().destroy(s.object());
        run_frames(1);
    }
}

TEST_F(SoundTest, SwitchesShowPlayStoreAndFlush) {
    // Starting with the flag false means that the true seen after SoundOn() comes from the switch.
    SoundController& s = build(false);
    run_frames(1);
    s.MusicOff();
    s.SoundOff();
    EXPECT_FALSE(on(s, true));
    EXPECT_FALSE(on(s, false));
    // Switching off pauses the source and does not stop it.
    EXPECT_TRUE(s.BGMusic->is_paused());
    EXPECT_FALSE(s.isaudiosource);
    s.SoundOn();
    EXPECT_TRUE(on(s, false));
    EXPECT_TRUE(s.isaudiosource);

    restart();  // the flush made the values durable
    // Each default is the opposite of the expected value, so a key that was lost cannot pass.
    EXPECT_EQ(engine::prefs().get_int(keys::kMusic, 1), 0);
    EXPECT_EQ(engine::prefs().get_int(keys::kSound, 0), 1);
    SoundController& after = build(false);
    run_frames(1);
    after.MusicOn();
    EXPECT_TRUE(on(after, true));
    restart();
    EXPECT_EQ(engine::prefs().get_int(keys::kMusic, 0), 1);
}

TEST_F(SoundTest, ClicksFollowTheFlagThatTheSoundSwitchesSet) {
    engine::prefs().set_int(keys::kSound, 0);
    SoundController& s = build(true);
    run_frames(1);
    EXPECT_FALSE(s.audioSource->is_playing()) << "effects start paused";
    s.PlayClick();
    EXPECT_EQ(s.audioSource->clip->name, "click") << "clicks follow the scene's flag until a switch is pressed";
    s.SoundOff();
    // With the clip cleared, a click that got through would show by setting it again.
    s.audioSource->clip = nullptr;
    s.PlayClick();
    EXPECT_EQ(s.audioSource->clip, nullptr);
    s.clickSounds.clear();
    // The flag is still false here, so the warning about an empty list must not depend on it.
    s.PlayClick();
    EXPECT_TRUE(logged("No AudioClips available in the clickSounds array.", engine::LogLevel::warning));
}

}  // namespace
