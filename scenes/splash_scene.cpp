#include "scenes/splash_scene.h"

#include <array>
#include <string>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_mixer.h"
#include "engine/media/audio_source.h"
#include "engine/render/assets.h"
#include "game/shell/splash.h"
#include "kits/tween/tween.h"
#include "scenes/scene_checks.h"
#include "scenes/ui_builder.h"

namespace scenes {

namespace {

// The video stand-in: a logo that grows back and forth over a dark frame, with a jingle.
engine::SceneObject& build_video(engine::SceneObject& canvas) {
    engine::SceneObject& video = ui::panel(canvas, "video_splash", false, {0.02f, 0.02f, 0.05f, 1});
    engine::Image&       logo  = ui::picture(video, "logo", "streetline_logo", {0, 0}, {520, 220}, {0.95f, 0.55f, 0.1f, 1});
    auto&                pulse = logo.object().add<kits::tween::Tween>();
    pulse.target         = kits::tween::TweenTarget::local_scale;
    pulse.from           = {0.8f, 0.8f, 1, 1};
    pulse.to             = {1.1f, 1.1f, 1, 1};
    pulse.duration       = 0.75;
    pulse.repeat         = kits::tween::Repeat::ping_pong;
    pulse.play_on_enable = true;
    ui::text(video, "caption", "STREETLINE", {0, -180}, {800, 80}, 56);
    auto& jingle = video.add<engine::AudioSource>();
    jingle.clip  = engine::audio().clip("splash_jingle");
    if (!jingle.clip) jingle.clip = engine::audio().add_clip(engine::AudioClip::tone("splash_jingle", 523, 3));
    jingle.play_on_activation = true;
    return video;
}

}  // namespace

void build_splash_scene(engine::Scene& scene) {
    SceneChecks&         checks = checks_of(scene);
    engine::SceneObject& canvas = ui::canvas(scene, "splash");
    auto&                s      = canvas.add<splash>();
    s.video_splash              = build_video(canvas);

    static constexpr std::array<engine::Vec4, 5> kTints{{
        {0.9f, 0.3f, 0.2f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.3f, 0.8f, 0.4f, 1}, {0.9f, 0.8f, 0.2f, 1}, {0.6f, 0.3f, 0.8f, 1},
    }};
    std::array<engine::Ref<engine::SceneObject>*, 5> pictures{&s.splash0, &s.splash1, &s.splash2, &s.splash3, &s.splash4};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string name = "splash" + std::to_string(i);
        engine::SceneObject& page = ui::panel(canvas, name, false, {0, 0, 0, 1});
        ui::picture(page, "picture", name, {0, 0}, {1280, 720}, kTints[i]);
        *pictures[i] = page;
    }

    checks.require(s, "splash", "splash0", &splash::splash0);
    checks.require(s, "splash", "splash1", &splash::splash1);
    checks.require(s, "splash", "splash2", &splash::splash2);
    checks.require(s, "splash", "splash3", &splash::splash3);
    checks.require(s, "splash", "splash4", &splash::splash4);
    checks.require(s, "splash", "video_splash", &splash::video_splash);
}

}  // namespace scenes
