#pragma once
// The headless audio device: plays nothing, but keeps every voice's state and playback time
// exactly as a real device would, so that game logic behaves the same without sound.
#include <unordered_map>

#include "engine/media/audio_device.h"

namespace engine {

class SilentAudioDevice : public AudioDevice {
public:
    std::string name() const override { return "silent"; }
    VoiceId start(std::shared_ptr<const AudioClip> clip, double from, VoiceSettings settings) override;
    void    stop(VoiceId voice) override { voices_.erase(voice); }
    void    set_paused(VoiceId voice, bool paused) override;
    void    set_settings(VoiceId voice, VoiceSettings settings) override;
    bool    exists(VoiceId voice) const override { return voices_.contains(voice); }
    bool    paused(VoiceId voice) const override;
    double  position(VoiceId voice) const override;
    void    set_master_volume(float volume) override { master_ = volume; }
    float   master_volume() const override { return master_; }
    int     voice_count() const override { return static_cast<int>(voices_.size()); }
    void    advance(double real_seconds) override;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double                           position = 0;
        VoiceSettings                    settings;
        bool                             paused = false;
    };

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId                            next_id_ = 1;
    float                              master_  = 1;
};

}  // namespace engine
