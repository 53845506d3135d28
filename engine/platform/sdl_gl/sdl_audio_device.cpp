/*
 * Mixes the started voices into SDL's stereo output and keeps their playback time. A voice runs on
 * two clocks: advance() moves position by the game's elapsed time and decides when the voice ends,
 * while mix(), which SDL's audio thread reaches through callback(), moves cursor and makes the
 * sound. mutex_ guards the voices and the master volume, which both sides use. Voices can be
 * started and advanced without an open device; they are then simply not heard.
 */
#include "engine/platform/sdl_gl/sdl_audio_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr double kMaxDrift = 0.1;   // seconds the mix may run apart from the game's clock
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing comes first: it ends the callbacks, which still use this object's mutex and voices.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::open() {
    if (device_) return true;
    if (!subsystem_ && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_warning(std::string("Audio could not start (") + SDL_GetError() + "); the game plays silently");
        return false;
    }
    // Stays set even if no device opens below, so another open() does not count the subsystem
    // twice and the destructor gives it back once.
    subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq     = 44100;
    want.format   = AUDIO_F32SYS;
    want.channels = 2;
    want.samples  = 1024;
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    // Only the frequency may differ from the request, so mix() can rely on stereo floats. The
    // device starts paused, which lets rate_ be set before the first callback reads it.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        log_warning(std::string("No audio output could be opened (") + SDL_GetError() + "); the game plays silently");
        return false;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    log_info("Audio output: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + " at " +
             std::to_string(rate_) + " Hz");
    return true;
}

void SdlAudioDevice::callback(void* self, unsigned char* stream, int bytes) {
    static_cast<SdlAudioDevice*>(self)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioDevice::mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    std::lock_guard lock(mutex_);
    const double step = 1.0 / rate_;
    for (auto& [id, v] : voices_) {
        if (v.paused || !v.clip || !v.clip->has_samples()) continue;
        const auto&  samples = v.clip->samples;
        const double clip_rate = v.clip->sample_rate > 0 ? v.clip->sample_rate : AudioClip::kDefaultRate;
        const double length = static_cast<double>(samples.size()) / clip_rate;
        const float  gain   = std::clamp(v.settings.gain, 0.0f, 1.0f) * master_;
        if (gain <= 0) {
            // A muted voice keeps moving, so turning it up again resumes where it would have been.
            v.cursor += step * frames;
            continue;
        }
        for (int f = 0; f < frames; ++f) {
            double t = v.cursor;
            if (t >= length) {
                // A finished voice stays in the map, silent, until advance() removes it.
                if (!v.settings.loop) break;
                t = std::fmod(t, length);
                v.cursor = t;
            }
            // Linear interpolation between neighbouring samples: at 2.25 with a = 0.4 and b = 0.8
            // the value is 0.5 before gain. The last sample is paired with itself.
            const double      at = t * clip_rate;
            const std::size_t i  = static_cast<std::size_t>(at);
            const float       a  = samples[std::min(i, samples.size() - 1)];
            const float       b  = samples[std::min(i + 1, samples.size() - 1)];
            const float       s  = (a + (b - a) * static_cast<float>(at - std::floor(at))) * gain;
            out[2 * f] += s;
            out[2 * f + 1] += s;
            v.cursor += step;
        }
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

VoiceId SdlAudioDevice::start(std::shared_ptr<const AudioClip> clip, double from, VoiceSettings settings) {
    // These clips are refused because advance() reads clip->length without a null test and takes
    // fmod by it when looping. Ids start at 1, which leaves 0 to mean no voice.
    if (!clip || clip->length <= 0) return 0;
    std::lock_guard lock(mutex_);
    const VoiceId id = next_id_++;
    const double  at = std::clamp(from, 0.0, clip->length);
    voices_[id]      = Voice{std::move(clip), at, at, settings, false};
    return id;
}

void SdlAudioDevice::stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(voice);
}

void SdlAudioDevice::set_paused(VoiceId voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void SdlAudioDevice::set_settings(VoiceId voice, VoiceSettings settings) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings = settings;
}

bool SdlAudioDevice::exists(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return voices_.contains(voice);
}

bool SdlAudioDevice::paused(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.paused;
}

double SdlAudioDevice::position(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.position;
}

void SdlAudioDevice::set_master_volume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

float SdlAudioDevice::master_volume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

int SdlAudioDevice::voice_count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void SdlAudioDevice::advance(double real_seconds) {
    // Written this way round so that NaN is turned away too.
    if (!(real_seconds > 0)) return;
    std::lock_guard lock(mutex_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (v.paused) {
            ++it;
            continue;
        }
        v.position += real_seconds;
        if (v.position >= v.clip->length) {
            if (!v.settings.loop) {
                it = voices_.erase(it);
                continue;
            }
            v.position = std::fmod(v.position, v.clip->length);
        }
        // Just after a loop wraps, position is near 0 while cursor may still be finishing the
        // clip. The second test leaves that gap alone, and mix() wraps the cursor itself.
        if (std::abs(v.cursor - v.position) > kMaxDrift && v.position > kMaxDrift) v.cursor = v.position;
        ++it;
    }
}

}  // namespace engine
