#pragma once
// The splash scene: the video for 3 s, then five pictures of 1.5 s each, then the scene
// "Loading": 10.5 s of scaled time from the start step to the load request.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

class splash : public engine::Component {
public:
    engine::Ref<engine::SceneObject> splash0;       // first picture
    engine::Ref<engine::SceneObject> splash1;
    engine::Ref<engine::SceneObject> splash2;
    engine::Ref<engine::SceneObject> splash3;
    engine::Ref<engine::SceneObject> splash4;       // last picture; stays until the scene changes
    engine::Ref<engine::SceneObject> video_splash;  // shown first

    static constexpr double kVideoSeconds   = 3;
    static constexpr double kPictureSeconds = 1.5;

    void on_start() override;

private:
    engine::Routine splashdelay();
};
