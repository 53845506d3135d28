/*
 * Makes sound clips from a bare length, from given samples or from a generator. The generators
 * first settle the rate, then size a buffer from it, fill it and hand it to the sample
 * constructor, which works the length out again from the count.
 */
#include "engine/media/audio_clip.h"

#include <cmath>
#include <numbers>
#include <random>

namespace engine {

namespace {
int sane_rate(int rate) { return rate > 0 ? rate : AudioClip::kDefaultRate; }
// Negative, infinite and NaN lengths become 0, so sample_count() never casts a negative number to
// an unsigned size.
double sane_seconds(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }
std::size_t sample_count(double seconds, int rate) {
    // Rounds to the nearest whole sample: 0.5 s at 22050 gives 11025, and 0.0001 s gives 2.205, so
    // 2.
    return static_cast<std::size_t>(std::llround(sane_seconds(seconds) * rate));
}
}  // namespace

AudioClip::AudioClip(std::string clip_name, double seconds)
    : name(std::move(clip_name)), length(sane_seconds(seconds)) {}

AudioClip::AudioClip(std::string clip_name, std::vector<float> mono, int rate)
    : name(std::move(clip_name)), sample_rate(sane_rate(rate)), samples(std::move(mono)) {
    // Divides by the corrected member, not the rate passed in, which could be zero.
    length = static_cast<double>(samples.size()) / sample_rate;
}

std::shared_ptr<AudioClip> AudioClip::tone(std::string clip_name, double frequency, double seconds, int rate) {
    rate = sane_rate(rate);
    std::vector<float> mono(sample_count(seconds, rate));
    // The phase advance per sample, in radians. At 441 Hz and a rate of 22050 it is 2 pi / 50, so
    // the wave repeats every 50 samples.
    const double step = 2 * std::numbers::pi * frequency / rate;
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = static_cast<float>(std::sin(step * i));
    return std::make_shared<AudioClip>(std::move(clip_name), std::move(mono), rate);
}

std::shared_ptr<AudioClip> AudioClip::noise(std::string clip_name, double seconds, unsigned seed, int rate) {
    rate = sane_rate(rate);
    std::vector<float> mono(sample_count(seconds, rate));
    // A generator local to the call makes the samples depend only on seed and count, not on
    // earlier calls.
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    for (auto& s : mono) s = dist(gen);
    return std::make_shared<AudioClip>(std::move(clip_name), std::move(mono), rate);
}

std::shared_ptr<AudioClip> AudioClip::silence(std::string clip_name, double seconds, int rate) {
    rate = sane_rate(rate);
    // Holds real zero samples, unlike a clip made from a length alone, so has_samples() is true
    // unless the count rounds to 0.
    return std::make_shared<AudioClip>(std::move(clip_name), std::vector<float>(sample_count(seconds, rate), 0.0f),
                                       rate);
}

}  // namespace engine
