/*
 * Builds the splash screen as a tree of full-screen panels under one canvas and hands each panel
 * to the splash component through its fields. Every panel is created inactive, so building the
 * scene shows none of them by itself. The video panel comes first, then the loop adds one page per
 * slide, tying field, picture name and caption together by index. The fields are filled before
 * they are listed with the scene's checks.
 */
#include "scenes/splash_scene.h"

#include <array>
#include <string>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_mixer.h"
#include "engine/media/audio_source.h"
#include "engine/render/assets.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_rect.h"
#include "game/shell/splash.h"
#include "kits/tween/tween.h"
#include "scenes/picture_cover.h"
#include "scenes/scene_checks.h"
#include "scenes/ui_art.h"
#include "scenes/ui_builder.h"

namespace scenes {

namespace {

// The video stand-in: a logo that grows back and forth over a dark frame, with a jingle.
engine::SceneObject& build_video(engine::SceneObject& canvas) {
    engine::SceneObject& video = ui::panel(canvas, "video_splash", false, {0.02f, 0.02f, 0.05f, 1});
    engine::Image&       logo  = ui::picture(video, "logo", "streetline_logo", {0, 40}, {520, 220});
    auto&                pulse = logo.object().add<kits::tween::Tween>();
    pulse.target         = kits::tween::TweenTarget::local_scale;
    pulse.from           = {0.8f, 0.8f, 1, 1};
    pulse.to             = {1.1f, 1.1f, 1, 1};
    pulse.duration       = 0.75;
    pulse.repeat         = kits::tween::Repeat::ping_pong;
    // The panel is already inactive when the tween is added, so the pulse is left to begin when
    // the panel is enabled; the jingle below is set up the same way.
    pulse.play_on_enable = true;
    ui::text(video, "caption", "STREETLINE", {0, -180}, {800, 80}, 56);
    auto& jingle = video.add<engine::AudioSource>();
    // Looks the clip up by name first, so building the scene again reuses it instead of generating
    // a second one.
    jingle.clip  = engine::audio().clip("splash_jingle");
    if (!jingle.clip) jingle.clip = engine::audio().add_clip(engine::AudioClip::tone("splash_jingle", 523, 3));
    jingle.play_on_activation = true;
    return video;
}

// A dark strip across the whole width of `area` behind a line of text.
void band(engine::SceneObject& area, const std::string& name, float y, float height) {
    engine::Image& strip = ui::picture(area, name, "", {0, y}, {1280, height}, {0, 0, 0, 0.45f});
    strip.raycast_target = false;
    auto* rect           = strip.object().get<engine::UiRect>();
    rect->anchor_min     = engine::Vec2(0, 0.5f);
    rect->anchor_max     = engine::Vec2(1, 0.5f);
    // The x anchors span the parent, so a width delta of 0 means exactly as wide as the parent and
    // replaces the 1280 given above. The y anchors coincide, so here the delta is the height
    // itself.
    rect->size_delta     = engine::Vec2(0, height);
}

}  // namespace

void build_splash_scene(engine::Scene& scene) {
    SceneChecks&         checks = checks_of(scene);
    engine::SceneObject& canvas = ui::canvas(scene, "splash");
    auto&                s      = canvas.add<splash>();
    s.video_splash              = build_video(canvas);

    // Images hold only a picture's name. This makes the pictures behind those names and ties their
    // lifetime to the canvas.
    hold_ui_art(canvas);
    // Each slide: its drawn picture over the screen, the title and what the slide shows.
    static constexpr std::array<const char*, kSplashSlides> kCaptions{
        "A city that never sleeps", "Drive any car you find", "Missions in every street", "Take to the sky",
        "Rewards every day"};
    // Pointers to the component's fields, so that the loop can fill them by index; the order must
    // match the captions and the picture names "splash0" to "splash4".
    std::array<engine::Ref<engine::SceneObject>*, kSplashSlides> pictures{&s.splash0, &s.splash1, &s.splash2, &s.splash3,
                                                                          &s.splash4};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string name = "splash" + std::to_string(i);
        engine::SceneObject& page = ui::panel(canvas, name, false, {0, 0, 0, 1});
        engine::Image& picture = ui::picture(page, "picture", name, {0, 0}, {1280, 720});
        picture.raycast_target = false;
        picture.object().add<PictureCover>().aspect = float(kSlideWidth) / float(kSlideHeight);
        // The picture hangs on the page itself and may run under a notch, while the bands and
        // texts sit inside the safe area.
        engine::SceneObject& safe = ui::safe_area(page);
        safe.get<engine::SafeArea>()->stretch_width = true;  // the bands reach both edges of a wide screen
        band(safe, "title band", 260, 120);
        ui::text(safe, "title", "STREETLINE", {0, 260}, {900, 100}, 72);
        band(safe, "caption band", -270, 80);
        ui::text(safe, "caption", kCaptions[i], {0, -270}, {1000, 70}, 40);
        *pictures[i] = page;
    }

    // The strings repeat the field names, so renaming a field means changing both arguments.
    checks.require(s, "splash", "splash0", &splash::splash0);
    checks.require(s, "splash", "splash1", &splash::splash1);
    checks.require(s, "splash", "splash2", &splash::splash2);
    checks.require(s, "splash", "splash3", &splash::splash3);
    checks.require(s, "splash", "splash4", &splash::splash4);
    checks.require(s, "splash", "video_splash", &splash::video_splash);
}

}  // namespace scenes
