#pragma once
// The main menu's audio: background music and effects with their on/off switches, kept in the
// store ("music", "sound"; absent means on), and the button clicks.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"

class SoundController : public engine::Component {
public:
    engine::Ref<engine::AudioSource>                BGMusic;      // background music
    engine::Ref<engine::SceneObject>                musiccoff;    // music switch, off graphic
    engine::Ref<engine::SceneObject>                sounddoff;    // sound switch, off graphic
    engine::Ref<engine::SceneObject>                musicon;      // music switch, on graphic
    engine::Ref<engine::SceneObject>                sounddon;     // sound switch, on graphic
    engine::Ref<engine::AudioSource>                audioSource;  // effects; also plays the clicks
    std::vector<std::shared_ptr<engine::AudioClip>> clickSounds;  // clips to choose from
    bool                                            isaudiosource = false;  // clicks play only while true

    void on_start() override;

    void MusicOn();
    void MusicOff();
    void SoundOn();
    void SoundOff();
    void PlayClick();

private:
    void show_music(bool on);
    void show_sound(bool on);
};
