#pragma once
// Plays clips on an object. One main clip (play, pause, unpause, stop, loop) and any number of
// overlapping one-shots. Playback time advances with real frame time; a source without loop
// stops at its clip's end. A source plays only while it is enabled on an active object:
// becoming inactive stops it, and with play_on_activation it plays each time it becomes active.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_device.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;                        // the main clip; may be empty
    bool                       loop               = false;  // the main clip starts over at its end
    bool                       play_on_activation = false;  // play each time the object becomes active

    float volume() const { return volume_; }
    void  set_volume(float volume);  // clamped to 0..1
    bool  mute() const { return mute_; }
    void  set_mute(bool mute);

    void on_enable() override;
    void on_disable() override;

    // Starts the main clip: from where it was paused when paused, otherwise from the beginning.
    // Without a clip, or on an inactive source (a warning), nothing plays.
    void play();
    void pause();
    void unpause();
    void stop();  // the main clip and the one-shots
    // Plays a clip once over whatever plays, at volume × scale; it does not count as is_playing.
    void play_one_shot(std::shared_ptr<AudioClip> one_shot, float volume_scale = 1);

    bool   is_playing() const;  // the main clip plays (not paused)
    bool   is_paused() const;
    double time() const;        // seconds into the main clip; 0 when stopped
    int    one_shots_playing() const;
    // What reaches the speakers: volume, mute and the global volume together.
    float  audible_volume() const;

private:
    friend class AudioMixer;
    // Hands volume, mute and loop to the device (the mixer does it before each advance).
    VoiceSettings settings() const;
    void          push_settings();

    float                volume_ = 1;
    bool                 mute_   = false;
    VoiceId              voice_  = 0;
    std::vector<std::pair<VoiceId, float>> one_shots_;  // voice, volume scale
};

}  // namespace engine
