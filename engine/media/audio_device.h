#pragma once
// The sound output behind the mixer. A device plays voices: one clip each, from a start time,
// with a gain and a loop flag. The headless device is silent but keeps the same state and
// playback times; the windowed platform installs a device that mixes the samples for real.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/media/audio_clip.h"

namespace engine {

using VoiceId = std::uint64_t;  // 0 is never a voice

struct VoiceSettings {
    float gain = 1;     // the source's volume, 0 when muted; the master volume comes on top
    bool  loop = false;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual std::string name() const = 0;
    // Starts a voice at `from` seconds into the clip; 0 when the device cannot play it.
    virtual VoiceId start(std::shared_ptr<const AudioClip> clip, double from, VoiceSettings settings) = 0;
    virtual void    stop(VoiceId voice) = 0;
    virtual void    set_paused(VoiceId voice, bool paused) = 0;
    virtual void    set_settings(VoiceId voice, VoiceSettings settings) = 0;
    // A voice exists from start until stopped or, without loop, until the clip's end.
    virtual bool    exists(VoiceId voice) const = 0;
    virtual bool    paused(VoiceId voice) const = 0;
    virtual double  position(VoiceId voice) const = 0;  // seconds into the clip
    virtual void    set_master_volume(float volume) = 0;
    virtual float   master_volume() const = 0;
    virtual int     voice_count() const = 0;
    // Moves playback on by this much real time (once per frame).
    virtual void    advance(double real_seconds) = 0;
};

}  // namespace engine
