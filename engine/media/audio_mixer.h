#pragma once
// The audio service of an app run: the global volume (0 mutes everything), the sources that are
// live, the device that plays their voices and the run's shared clips. It moves the device on by
// the real frame time at the end of every frame, so playback goes on while the time scale is 0.
#include <memory>
#include <vector>

#include "engine/core/asset_table.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_device.h"

namespace engine {

class AudioSource;

class AudioMixer : public FrameSystem {
public:
    AudioMixer();

    // The global volume, clamped to 0..1.
    float volume() const { return volume_; }
    void  set_volume(float volume);

    AudioDevice& device() { return *device_; }
    // Replaces the device (the windowed platform installs a real one); voices of the old device
    // are gone, so every source stops.
    void set_device(std::unique_ptr<AudioDevice> device);

    // Sources enabled on active objects, in the order they became live.
    std::vector<AudioSource*> live_sources() const;
    std::vector<AudioSource*> playing_sources() const;

    // The run's shared clips by name; a clip nothing else holds goes on release_unused_assets().
    std::shared_ptr<AudioClip> add_clip(std::shared_ptr<AudioClip> clip);
    std::shared_ptr<AudioClip> clip(const std::string& name) const { return clips_.get(name); }
    std::size_t                clip_count() const { return clips_.size(); }

    void end_of_frame() override;
    void release_unused_assets() override { clips_.drop_unused(); }

    // Source side.
    void join(AudioSource& source);
    void leave(AudioSource& source);

private:
    std::unique_ptr<AudioDevice>  device_;
    float                         volume_ = 1;
    std::vector<Ref<AudioSource>> sources_;
    AssetTable<AudioClip>         clips_;
};

// The current app run's mixer; installed on first use when setup has not done it.
AudioMixer& audio();
void install_audio(Engine& engine);

}  // namespace engine
