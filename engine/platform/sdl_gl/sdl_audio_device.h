#pragma once
// The audio device of windowed play: SDL plays the mixed voices. Voice state and playback times
// move on with advance() exactly as on the silent device, so game logic hears the same clock;
// the SDL callback reads each voice from its own cursor, pulled back to the voice's time when it
// drifts, and mixes the clips' samples (resampled to the device rate) with gain × master volume.
// open() fails softly: the caller keeps the silent device.
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/media/audio_device.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&)            = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default output; false (with a warning) when there is none.
    bool open();
    int  rate() const { return rate_; }

    std::string name() const override { return "sdl"; }
    VoiceId start(std::shared_ptr<const AudioClip> clip, double from, VoiceSettings settings) override;
    void    stop(VoiceId voice) override;
    void    set_paused(VoiceId voice, bool paused) override;
    void    set_settings(VoiceId voice, VoiceSettings settings) override;
    bool    exists(VoiceId voice) const override;
    bool    paused(VoiceId voice) const override;
    double  position(VoiceId voice) const override;
    void    set_master_volume(float volume) override;
    float   master_volume() const override;
    int     voice_count() const override;
    void    advance(double real_seconds) override;

    // Mixes `frames` stereo frames into `out` (the SDL callback; also callable in tests).
    void mix(float* out, int frames);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double                           position = 0;   // the game's clock, seconds
        double                           cursor   = 0;   // where the mix reads, seconds
        VoiceSettings                    settings;
        bool                             paused = false;
    };
    static void callback(void* self, unsigned char* stream, int bytes);

    mutable std::mutex                 mutex_;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId                            next_id_ = 1;
    float                              master_  = 1;
    unsigned                           device_  = 0;
    int                                rate_    = 44100;
    bool                               subsystem_ = false;   // SDL's audio is started (counted)
};

}  // namespace engine
