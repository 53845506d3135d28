#pragma once
// A sound asset: a name, a length in seconds and, optionally, mono float samples at a rate.
// Clips without samples still have a length, so that playback state and timing work headless.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kDefaultRate = 22050;

    std::string        name;                       // how the clip is looked up and logged
    double             length = 0;                 // seconds, never negative
    int                sample_rate = kDefaultRate; // samples per second of `samples`
    std::vector<float> samples;                    // mono, -1..1; may be empty

    AudioClip() = default;
    AudioClip(std::string clip_name, double seconds);
    // A clip of the given samples; its length follows from their count and rate.
    AudioClip(std::string clip_name, std::vector<float> mono, int rate);

    // Generated clips: a sine tone, white noise (repeatable for a seed) and silence.
    static std::shared_ptr<AudioClip> tone(std::string clip_name, double frequency, double seconds,
                                           int rate = kDefaultRate);
    static std::shared_ptr<AudioClip> noise(std::string clip_name, double seconds, unsigned seed = 1,
                                            int rate = kDefaultRate);
    static std::shared_ptr<AudioClip> silence(std::string clip_name, double seconds, int rate = kDefaultRate);

    bool has_samples() const { return !samples.empty(); }
};

}  // namespace engine
