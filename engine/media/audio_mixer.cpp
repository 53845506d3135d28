/*
 * Connects audio sources to one output device and drives it once per frame. Sources join and leave
 * a list of references, and the end of each frame drops dead ones, has the rest push their
 * settings and then advances the device. The volume is kept here as well as in the device, so it
 * survives a change of device.
 */
#include "engine/media/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/media/audio_source.h"
#include "engine/media/silent_audio_device.h"

namespace engine {

AudioMixer::AudioMixer() : device_(std::make_unique<SilentAudioDevice>()) {}

void AudioMixer::set_volume(float volume) {
    // A volume that is not finite mutes, and others are clamped, so 1.5 becomes 1.
    volume_ = clamp01(std::isfinite(volume) ? volume : 0.0f);
    device_->set_master_volume(volume_);
}

void AudioMixer::set_device(std::unique_ptr<AudioDevice> device) {
    // Sources stop while the old device still exists, since their voices belong to it.
    for (AudioSource* s : live_sources()) s->stop();
    // Null selects the silent device, so device() can always dereference the pointer.
    device_ = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
    device_->set_master_volume(volume_);
}

// Returns a separate list, so callers can loop over it even if a source joins or leaves meanwhile.
std::vector<AudioSource*> AudioMixer::live_sources() const {
    std::vector<AudioSource*> out;
    for (auto& r : sources_)
        if (r) out.push_back(r.get());
    return out;
}

std::vector<AudioSource*> AudioMixer::playing_sources() const {
    std::vector<AudioSource*> out;
    for (AudioSource* s : live_sources())
        if (s->is_playing()) out.push_back(s);
    return out;
}

void AudioMixer::end_of_frame() {
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    // Settings go out before the device advances, so the coming stretch plays with this frame's
    // values.
    for (AudioSource* s : live_sources()) s->push_settings();
    device_->advance(Engine::current().time().real_delta_time());
}

void AudioMixer::join(AudioSource& source) {
    // Joining twice keeps one entry in its first place, so a source is not handled twice per
    // frame.
    if (std::none_of(sources_.begin(), sources_.end(), [&](auto& r) { return r.get() == &source; }))
        sources_.emplace_back(source);
}

void AudioMixer::leave(AudioSource& source) {
    std::erase_if(sources_, [&](const Ref<AudioSource>& r) { return !r || r.get() == &source; });
}

std::shared_ptr<AudioClip> AudioMixer::add_clip(std::shared_ptr<AudioClip> clip) {
    return clip ? clips_.put(clip->name, clip) : nullptr;
}

AudioMixer& audio() {
    return Engine::current().require_service<AudioMixer>(install_audio);
}

void install_audio(Engine& engine) {
    // A repeated install keeps the existing mixer, with its sources, clips and volume.
    if (engine.installed_already<AudioMixer>()) return;
    auto mixer = std::make_shared<AudioMixer>();
    engine.set_service(mixer);
    engine.add_system(*mixer);
}

}  // namespace engine
