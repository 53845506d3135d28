// Audio sources on the silent device: play, pause, stop, loop, the clip's end, activation and the
// global volume.
#include "engine/media/audio_clip.h"
#include "engine/media/audio_mixer.h"
#include "engine/media/audio_source.h"
#include "tests/support/fixture.h"

using testing_support::EngineTest;
using namespace engine;

namespace {
// Turns a count of frames into seconds: 30 frames are 0.5 s.
constexpr double kFrame = 1.0 / 60.0;
}

TEST(AudioClipTest, GeneratedClipsHaveTheirLengthAndSamples) {
    // 0.5 s at 8000 samples per second gives 4000 samples. The wave starts at phase 0 with full
    // amplitude, so sample 2 is sin(2 * pi * 440 * 2 / 8000), about 0.637.
    auto tone = AudioClip::tone("beep", 440, 0.5, 8000);
    EXPECT_DOUBLE_EQ(tone->length, 0.5);
    EXPECT_EQ(tone->samples.size(), 4000u);
    EXPECT_NEAR(tone->samples[2], std::sin(2 * 3.14159265 * 440 * 2 / 8000.0), 1e-5);
    // The samples depend on the seed, 7 here, and not on the clip's name, so a second clip with
    // the same seed, length and rate is equal sample by sample.
    auto noise = AudioClip::noise("hiss", 0.25, 7, 8000);
    EXPECT_EQ(noise->samples, AudioClip::noise("again", 0.25, 7, 8000)->samples);
    EXPECT_TRUE(std::all_of(noise->samples.begin(), noise->samples.end(), [](float s) { return s >= -1 && s <= 1; }));
    EXPECT_DOUBLE_EQ(AudioClip::silence("gap", -3)->length, 0);  // a bad length becomes an empty clip
    // A clip made from a name and a length alone holds no samples. The tests below still play such
    // clips, since their length is enough to run the playback time.
    EXPECT_FALSE(AudioClip("named", 2).has_samples());
}

TEST_F(EngineTest, SourcePlaysUntilTheClipsEndAndLoopsWhenAsked) {
    auto& speaker = make("speaker");
    auto& once    = speaker.add<AudioSource>();
    auto& looped  = speaker.add<AudioSource>();
    // Both sources share one clip, so they can differ in their loop flag but not in what they
    // play.
    once.clip = looped.clip = std::make_shared<AudioClip>("line", 1.0);
    looped.loop = true;
    once.play();
    looped.play();
    EXPECT_TRUE(once.is_playing());

    run_seconds(0.5);
    EXPECT_NEAR(once.time(), 0.5, 1e-6);
    EXPECT_EQ(audio().playing_sources().size(), 2u);

    // At 1 s the clip is over: the plain source stops and its time returns to 0, while the looping
    // one wraps, so that 1.25 s in all reads as 0.25.
    run_seconds(0.5);
    EXPECT_FALSE(once.is_playing());
    EXPECT_DOUBLE_EQ(once.time(), 0);
    EXPECT_TRUE(looped.is_playing());
    run_seconds(0.25);
    EXPECT_NEAR(looped.time(), 0.25, 1e-6);
    EXPECT_EQ(audio().playing_sources(), std::vector<AudioSource*>{&looped});
}

TEST_F(EngineTest, PauseHoldsThePlaybackTimeAndStopRewinds) {
    auto& source = make("music").add<AudioSource>();
    source.clip  = std::make_shared<AudioClip>("song", 10.0);
    source.play();
    run_seconds(1);
    // A paused source reports false from is_playing(), so is_paused() is needed to tell it from a
    // stopped one.
    source.pause();
    EXPECT_FALSE(source.is_playing());
    EXPECT_TRUE(source.is_paused());
    run_seconds(2);
    EXPECT_NEAR(source.time(), 1, 1e-6);

    source.play();  // a paused source carries on where it was
    EXPECT_TRUE(source.is_playing());
    run_seconds(0.5);
    EXPECT_NEAR(source.time(), 1.5, 1e-6);

    source.stop();
    EXPECT_FALSE(source.is_playing());
    // After stop() a play() starts from 0, unlike the play() after a pause above, which went on
    // from 1 s.
    source.play();
    EXPECT_DOUBLE_EQ(source.time(), 0);
}

TEST_F(EngineTest, PlaybackFollowsRealTimeWhileTheGameIsPaused) {
    auto& source = make("music").add<AudioSource>();
    source.clip  = std::make_shared<AudioClip>("song", 10.0);
    source.play();
    // A time scale of 0 halts game time, yet 30 frames still move playback on by 0.5 s.
    set_time_scale(0);
    run_frames(30);
    EXPECT_NEAR(source.time(), 30 * kFrame, 1e-6);
}

TEST_F(EngineTest, PlayWithoutClipOrOnAnInactiveObjectPlaysNothing) {
    auto& speaker = make("speaker");
    auto& source  = speaker.add<AudioSource>();
    source.play();
    EXPECT_FALSE(source.is_playing());

    // With a clip in place, the inactive object is the remaining reason for the source to refuse.
    source.clip = std::make_shared<AudioClip>("line", 1.0);
    speaker.set_active(false);
    source.play();
    EXPECT_FALSE(source.is_playing());
    EXPECT_TRUE(logged("Cannot play", LogLevel::warning));
}

TEST_F(EngineTest, PlayOnActivationPlaysEachTimeAndDeactivationStops) {
    auto& speaker = make("speaker");
    // The object is switched off first so that the clip and the flag are in place before the
    // activation that has to see them.
    speaker.set_active(false);
    auto& source            = speaker.add<AudioSource>();
    source.clip             = std::make_shared<AudioClip>("voice", 5.0);
    source.play_on_activation = true;
    EXPECT_FALSE(source.is_playing());

    speaker.set_active(true);
    EXPECT_TRUE(source.is_playing());
    run_seconds(1);
    speaker.set_active(false);
    EXPECT_FALSE(source.is_playing());
    speaker.set_active(true);
    EXPECT_TRUE(source.is_playing());
    // One second had been played before the deactivation, so 0 shows a fresh start and not a
    // resumed one.
    EXPECT_DOUBLE_EQ(source.time(), 0);
}

TEST_F(EngineTest, GlobalVolumeMuteAndSourceVolumeCombine) {
    auto& source = make("speaker").add<AudioSource>();
    source.clip  = std::make_shared<AudioClip>("song", 10.0);
    source.set_volume(0.5f);
    source.play();
    // The source's 0.5 is multiplied by the global volume, which starts at 1.
    EXPECT_FLOAT_EQ(source.audible_volume(), 0.5f);

    audio().set_volume(0);
    EXPECT_FLOAT_EQ(source.audible_volume(), 0);
    EXPECT_FLOAT_EQ(audio().device().master_volume(), 0);
    EXPECT_TRUE(source.is_playing());  // muted, not stopped

    audio().set_volume(7);  // clamped
    EXPECT_FLOAT_EQ(audio().volume(), 1);
    // The global volume is back at 1 and the source is still at 0.5, so the silence checked next
    // comes from the mute alone.
    source.set_mute(true);
    EXPECT_FLOAT_EQ(source.audible_volume(), 0);
    source.set_mute(false);
    source.set_volume(-1);
    EXPECT_FLOAT_EQ(source.volume(), 0);
}

TEST_F(EngineTest, OneShotsOverlapWithoutTouchingTheMainClip) {
    auto& source = make("clicks").add<AudioSource>();
    auto  click  = std::make_shared<AudioClip>("click", 0.1);
    // The same clip gets a voice per call, so two overlap; the null clip adds none. is_playing()
    // speaks for the main clip and stays false.
    source.play_one_shot(click);
    source.play_one_shot(click);
    source.play_one_shot(nullptr);
    EXPECT_EQ(source.one_shots_playing(), 2);
    EXPECT_FALSE(source.is_playing());
    // 0.2 s outlasts the 0.1 s clips, after which the device must have given both voices back.
    run_seconds(0.2);
    EXPECT_EQ(source.one_shots_playing(), 0);
    EXPECT_EQ(audio().device().voice_count(), 0);
}

TEST_F(EngineTest, SharedClipsStayWhileHeldAndGoWhenReleased) {
    // The local pointer keeps this clip in use. The next one is held by the mixer alone, so the
    // release below drops it, and the null clip never enters the count.
    auto held = audio().add_clip(AudioClip::tone("held_clip", 440, 0.1));
    audio().add_clip(std::make_shared<AudioClip>("loose_clip", 1.0));
    EXPECT_EQ(audio().clip("held_clip"), held);
    EXPECT_EQ(audio().add_clip(nullptr), nullptr);

    engine().release_unused_assets();
    EXPECT_EQ(audio().clip("held_clip"), held);
    EXPECT_EQ(audio().clip("loose_clip"), nullptr);
    EXPECT_EQ(audio().clip_count(), 1u);
}
