/*
 * Assembles the loading scene: a canvas with the `Loading_to_menu_` gate on it and three hidden
 * panels for waiting, privacy terms and daily reward. The gate is created first because the
 * buttons take it as their target, and each finished panel is then stored in one of its fields. No
 * panel is shown here; which one appears is left to the gate. The fields are registered as
 * required at the end.
 */
#include "scenes/loading_scene.h"

#include "engine/media/audio_source.h"
#include "game/shell/loading_to_menu_.h"
#include "kits/tween/tween.h"
#include "scenes/reward_screens.h"
#include "scenes/scene_checks.h"
#include "scenes/shared_assets.h"
#include "scenes/ui_art.h"
#include "scenes/ui_builder.h"

namespace scenes {

namespace {

constexpr const char* kPrivacyText =
    "We use advertising and anonymous usage statistics to keep Streetline free. By tapping Accept "
    "you agree to our privacy terms, available from the main menu.";

engine::SceneObject& build_waiting_panel(engine::SceneObject& canvas) {
    engine::SceneObject& panel = ui::panel(canvas, "loading", false, {0.02f, 0.02f, 0.05f, 1});
    engine::SceneObject& safe = ui::safe_area(panel);
    ui::text(safe, "title", "Loading...", {0, 40}, {600, 80}, 48);
    engine::Image& spinner = ui::picture(safe, "spinner", "spinner", {0, -80}, {80, 80}, {0.95f, 0.55f, 0.1f, 1});
    // The spinner pulses instead of turning: it grows from 0.6 to full size in half a second and
    // shrinks back in the next. It starts on enable because the panel is still hidden when it is
    // built.
    auto&          spin    = spinner.object().add<kits::tween::Tween>();
    spin.target            = kits::tween::TweenTarget::local_scale;
    spin.from              = {0.6f, 0.6f, 1, 1};
    spin.to                = {1, 1, 1, 1};
    spin.duration          = 0.5;
    spin.repeat            = kits::tween::Repeat::ping_pong;
    spin.play_on_enable    = true;
    return panel;
}

// A button calling `operation` on the gate, then its click sound.
engine::Button& gate_button(engine::SceneObject& parent, const char* label, engine::Vec2 position, const char* operation,
                            Loading_to_menu_& gate) {
    // The operation is wired before the click sound, and both go to the same gate, which must
    // outlive the button.
    engine::Button& b = ui::action_button(parent, "", label, position, operation, &gate);
    wire_button(b, "Loading_to_menu_.PlayClick", &gate);
    return b;
}

}  // namespace

void build_loading_scene(engine::Scene& scene) {
    SceneChecks&         checks = checks_of(scene);
    engine::SceneObject& canvas = ui::canvas(scene, "Loading");
    auto&                gate   = canvas.add<Loading_to_menu_>();
    hold_ui_art(canvas);
    // The background is the one panel created visible, so something covers the screen before the
    // gate opens another.
    ui::panel(canvas, "background", true, {0.05f, 0.07f, 0.12f, 1});

    gate.loading = build_waiting_panel(canvas);

    engine::SceneObject& privacy_panel = ui::panel(canvas, "privacy", false);
    engine::SceneObject& privacy       = ui::safe_area(privacy_panel);
    ui::text(privacy, "title", "Privacy", {0, 200}, {800, 80}, 48);
    engine::Text& terms = ui::text(privacy, "terms", kPrivacyText, {0, 40}, {900, 200}, 28);
    terms.word_wrap     = true;
    gate_button(privacy, "Accept", {0, -180}, "Loading_to_menu_.accept_privacy", gate);
    gate.privacy = privacy_panel;

    engine::SceneObject& daily_panel = ui::panel(canvas, "daily_reward", false);
    engine::SceneObject& daily       = ui::safe_area(daily_panel);
    // The reward screen is placed 60 above the middle, leaving the bottom free for the Continue
    // button at -280.
    build_daily_reward_screen(daily, {0, 60});
    gate_button(daily, "Continue", {0, -280}, "Loading_to_menu_.close", gate);
    gate.daily_reward = daily_panel;

    engine::SceneObject& sound = canvas.add_child("audioSource");
    gate.audioSource           = sound.add<engine::AudioSource>();
    gate.clickSounds           = click_clips();
    // Set together with the source and the clips, as the three describe one click sound.
    gate.isaudiosource         = true;

    // Each check names a member pointer, so a field renamed in the gate fails to compile here,
    // while the text beside it has to be changed by hand.
    checks.require(gate, "Loading_to_menu_", "loading", &Loading_to_menu_::loading);
    checks.require(gate, "Loading_to_menu_", "privacy", &Loading_to_menu_::privacy);
    checks.require(gate, "Loading_to_menu_", "daily_reward", &Loading_to_menu_::daily_reward);
    checks.require(gate, "Loading_to_menu_", "audioSource", &Loading_to_menu_::audioSource);
    checks.require(gate, "Loading_to_menu_", "clickSounds", &Loading_to_menu_::clickSounds);
}

}  // namespace scenes
