/*
 * Simulates playback with a map from voice id to clip, position, settings and pause flag. A voice
 * exists exactly as long as its entry: start adds it, and stop or the end of an unlooped clip
 * erases it. Only advance moves positions, and calls with an unknown id change nothing or return
 * false or 0.
 */
#include "engine/media/silent_audio_device.h"

#include <cmath>
#include <vector>

#include "engine/core/time.h"

namespace engine {

VoiceId SilentAudioDevice::start(std::shared_ptr<const AudioClip> clip, double from, VoiceSettings settings) {
    if (!clip) return 0;
    const double start_at = std::isfinite(from) && from > 0 ? std::min(from, clip->length) : 0;
    VoiceId id = next_id_++;
    voices_[id] = Voice{std::move(clip), start_at, settings, false};
    return id;
}

void SilentAudioDevice::set_paused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void SilentAudioDevice::set_settings(VoiceId voice, VoiceSettings settings) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings = settings;
}

bool SilentAudioDevice::paused(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.paused;
}

double SilentAudioDevice::position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.position;
}

void SilentAudioDevice::advance(double real_seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(real_seconds > 0)) return;
    // Ended ids are collected first because erasing an entry inside the range-for would invalidate
    // its iterator.
    std::vector<VoiceId> ended;
    for (auto& [id, v] : voices_) {
        if (v.paused) continue;
        const double length = v.clip->length;
        v.position += real_seconds;
        // The tolerance absorbs the drift of summed frame times, as the waits of routines do.
        if (v.position + Time::kWaitTolerance < length) continue;
        // The overshoot is kept: a 2 second clip at 1.9 advanced by 0.25 reaches 2.15 and goes on
        // from 0.15.
        if (v.settings.loop && length > 0)
            v.position = std::fmod(v.position, length);
        else if (v.settings.loop)
            v.position = 0;  // an empty looping clip keeps "playing" nothing
        else
            ended.push_back(id);
    }
    for (VoiceId id : ended) voices_.erase(id);
}

}  // namespace engine
