#pragma once
// The scene "Loading" between the splash and the main menu: a waiting panel, then the privacy
// terms (on every launch, the acceptance is not stored), then the daily-reward panel, then the
// main menu after an interstitial. Entered from the main menu's daily-reward button, it goes
// straight to the daily-reward panel.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"

class Loading_to_menu_ : public engine::Component {
public:
    engine::Ref<engine::SceneObject>                loading;        // waiting panel between steps
    engine::Ref<engine::SceneObject>                privacy;        // privacy terms; accept calls accept_privacy
    engine::Ref<engine::SceneObject>                daily_reward;   // daily rewards; close calls close
    static engine::Ref<Loading_to_menu_>            Instance;       // set when created; not read by code
    engine::Ref<engine::AudioSource>                audioSource;    // plays the click sounds
    std::vector<std::shared_ptr<engine::AudioClip>> clickSounds;    // clips to choose from
    bool                                            isaudiosource = false;  // clicks play only while true

    static constexpr double kPanelDelay = 2;  // seconds the waiting panel stays between steps

    void on_create() override;
    void on_start() override;

    void accept_privacy();
    void close();
    void PlayClick();

private:
    engine::Routine delay_wait();
    engine::Routine delay_policy();
    engine::Routine delay_close();
};
