/*
 * Runs the audio device's voices without opening a sound output. Voices are started on clips, then
 * either mixed into a buffer to measure loudness or moved on by hand with the clock, so that
 * results don't depend on real time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/media/audio_clip.h"
#include "engine/platform/sdl_gl/sdl_audio_device.h"

namespace {

// The device's mix and clock, without an output: what the callback would hand to SDL.
float loudest(engine::SdlAudioDevice& device, int frames = 2048) {
    // Two floats a frame, one for each stereo channel.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    device.mix(out.data(), frames);
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(SdlAudioDevice, MixesPlayingVoicesWithGainAndMasterVolume) {
    struct Case {
        float gain, master;
        bool  paused;
        float expected_peak;
    };
    const Case cases[] = {{1, 1, false, 0.5f}, {0.5f, 1, false, 0.25f}, {1, 0.5f, false, 0.25f}, {1, 0, false, 0}, {1, 1, true, 0}};
    for (const Case& c : cases) {
        // A fresh device for each case keeps earlier voices out of the mix.
        engine::SdlAudioDevice device;
        auto tone = engine::AudioClip::tone("tone", 440, 1.0);
        // Halved samples peak at 0.5, so a gain or master volume of 0.5 must bring the peak to
        // 0.25.
        for (float& s : tone->samples) s *= 0.5f;
        const auto voice = device.start(tone, 0, {c.gain, false});
        device.set_master_volume(c.master);
        device.set_paused(voice, c.paused);
        EXPECT_NEAR(loudest(device), c.expected_peak, 0.02f) << c.gain << " " << c.master << " " << c.paused;
    }
}

TEST(SdlAudioDevice, VoicesEndWithTheirClipUnlessTheyLoop) {
    engine::SdlAudioDevice device;
    auto once  = device.start(engine::AudioClip::tone("once", 300, 0.5), 0, {1, false});
    auto loops = device.start(engine::AudioClip::tone("loop", 300, 0.5), 0, {1, true});
    device.advance(0.4);
    EXPECT_TRUE(device.exists(once));
    // At 0.6 seconds the half-second clip is over, while the looping one has wrapped to 0.6 - 0.5
    // = 0.1.
    device.advance(0.2);
    EXPECT_FALSE(device.exists(once));
    ASSERT_TRUE(device.exists(loops));
    EXPECT_NEAR(device.position(loops), 0.1, 1e-6);
    EXPECT_EQ(device.voice_count(), 1);
}

TEST(SdlAudioDevice, ClipsWithoutSamplesKeepTimeSilently) {
    engine::SdlAudioDevice device;
    const auto voice = device.start(std::make_shared<engine::AudioClip>("timing only", 2.0), 0.5, {1, false});
    EXPECT_EQ(loudest(device), 0);
    device.advance(1.0);
    EXPECT_NEAR(device.position(voice), 1.5, 1e-6);
    // Starting no clip gives voice id 0, meaning no voice.
    EXPECT_EQ(device.start(nullptr, 0, {}), 0u);
}

}  // namespace
