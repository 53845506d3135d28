/*
 * Turns a source's clip, volume, mute and loop into device voices and keeps their ids. Starting a
 * voice takes the settings of that moment, and push_settings carries later changes to voices still
 * running; loop is a plain field, so a change to it waits for the next push. The device ends
 * voices by itself, so a nonzero id here may be stale, and exists decides whether it still means
 * anything.
 */
#include "engine/media/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/media/audio_mixer.h"

namespace engine {

void AudioSource::set_volume(float volume) {
    // NaN and both infinities become 0 before the clamp, so positive infinity silences the source
    // rather than giving full volume.
    volume_ = clamp01(std::isfinite(volume) ? volume : 0.0f);
    push_settings();
}

void AudioSource::set_mute(bool mute) {
    mute_ = mute;
    push_settings();
}

void AudioSource::on_enable() {
    audio().join(*this);
    if (play_on_activation) play();
}

void AudioSource::on_disable() {
    stop();
    audio().leave(*this);
}

void AudioSource::play() {
    if (!is_live()) {
        log_warning("Cannot play " + describe() + ": its object is inactive or the source is disabled.");
        return;
    }
    AudioDevice& device = audio().device();
    // Only a voice that still exists and is paused resumes; a playing one is stopped below and
    // starts over. Resuming goes through unpause, so paused one-shots continue as well.
    if (voice_ && device.exists(voice_) && device.paused(voice_)) {
        unpause();
        return;
    }
    if (voice_) device.stop(voice_);
    voice_ = clip ? device.start(clip, 0, settings()) : 0;
}

void AudioSource::pause() {
    if (voice_) audio().device().set_paused(voice_, true);
    for (auto& [v, scale] : one_shots_) audio().device().set_paused(v, true);
}

void AudioSource::unpause() {
    if (voice_) audio().device().set_paused(voice_, false);
    for (auto& [v, scale] : one_shots_) audio().device().set_paused(v, false);
}

void AudioSource::stop() {
    AudioDevice& device = audio().device();
    if (voice_) device.stop(voice_);
    voice_ = 0;
    for (auto& [v, scale] : one_shots_) device.stop(v);
    one_shots_.clear();
}

void AudioSource::play_one_shot(std::shared_ptr<AudioClip> one_shot, float volume_scale) {
    if (!one_shot) return;
    if (!is_live()) {
        log_warning("Cannot play a one-shot on " + describe() + ": its object is inactive or the source is disabled.");
        return;
    }
    const float scale = clamp01(std::isfinite(volume_scale) ? volume_scale : 0.0f);
    VoiceSettings s   = settings();
    // The scale multiplies the current gain: volume 0.5 with scale 0.5 starts at 0.25. The scale
    // is stored beside the id so that push_settings can work out the gain again when the volume or
    // mute changes.
    s.gain *= scale;
    s.loop = false;
    if (VoiceId v = audio().device().start(std::move(one_shot), 0, s)) one_shots_.emplace_back(v, scale);
}

bool AudioSource::is_playing() const {
    if (!voice_) return false;
    const AudioDevice& device = audio().device();
    return device.exists(voice_) && !device.paused(voice_);
}

bool AudioSource::is_paused() const {
    if (!voice_) return false;
    const AudioDevice& device = audio().device();
    return device.exists(voice_) && device.paused(voice_);
}

double AudioSource::time() const { return voice_ ? audio().device().position(voice_) : 0; }

int AudioSource::one_shots_playing() const {
    const AudioDevice& device = audio().device();
    return static_cast<int>(std::count_if(one_shots_.begin(), one_shots_.end(),
                                          [&](const auto& o) { return device.exists(o.first); }));
}

float AudioSource::audible_volume() const { return settings().gain * audio().volume(); }

VoiceSettings AudioSource::settings() const { return VoiceSettings{mute_ ? 0.0f : volume_, loop}; }

void AudioSource::push_settings() {
    if (!voice_ && one_shots_.empty()) return;
    AudioDevice& device = audio().device();
    if (voice_) {
        if (device.exists(voice_))
            device.set_settings(voice_, settings());
        else
            voice_ = 0;  // ended at the clip's end
    }
    // Ended one-shots leave the list here, before settings are sent. Between pushes the list may
    // still hold them, which is why one_shots_playing asks the device about each entry instead of
    // returning the size.
    std::erase_if(one_shots_, [&](const auto& o) { return !device.exists(o.first); });
    for (auto& [v, scale] : one_shots_) device.set_settings(v, VoiceSettings{settings().gain * scale, false});
}

}  // namespace engine
