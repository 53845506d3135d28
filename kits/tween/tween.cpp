/*
 * Runs a value from `from` to `to` over time and hands it to the chosen target. play() resets the
 * clock and on_update() advances it, turning elapsed seconds into progress, then an eased
 * fraction, then a Vec4 that apply() routes to an image, the transform or a setter. Everything
 * hangs on elapsed_, which is negative during the delay.
 */
#include "kits/tween/tween.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace kits::tween {

void Tween::on_enable() {
    if (play_on_enable) play();
}

void Tween::play() {
    report_missing_target();
    // With a delay of 2 the clock starts at -2, and on_update() applies nothing until it reaches
    // 0.
    elapsed_ = -delay;
    playing_ = true;
    apply(from);
}

void Tween::stop() { playing_ = false; }

void Tween::on_update() {
    if (!playing_) return;
    const auto& time = engine().time();
    elapsed_ += real_time ? time.real_delta_time() : time.delta_time();
    if (elapsed_ < 0) return;
    apply(value_at(elapsed_));
    // Tested after apply(), so listeners already find the end value in place.
    if (finished_at(elapsed_)) complete();
}

bool Tween::finished_at(double elapsed) const {
    // A duration of zero or less finishes even a looping tween, which has no run length to repeat.
    return (repeat == Repeat::once || duration <= 0) && elapsed >= duration;
}

double Tween::progress_at(double elapsed) const {
    // Returning exactly 1 here keeps rounding out of the last value, and the division below never
    // sees a zero duration.
    if (duration <= 0 || finished_at(elapsed)) return 1;
    if (elapsed <= 0) return 0;
    // With duration 2 and elapsed 2.5, run is 1 and phase 0.25; loop gives 0.25, while ping_pong
    // is on its way back and gives 0.75.
    const double run   = std::floor(elapsed / duration);
    const double phase = (elapsed - run * duration) / duration;
    const bool   back  = repeat == Repeat::ping_pong && std::fmod(run, 2.0) == 1.0;
    return back ? 1 - phase : phase;
}

engine::Vec4 Tween::value_at(double elapsed) const {
    const float eased = ease(easing, float(progress_at(elapsed)));
    return from + (to - from) * eased;
}

void Tween::complete() {
    // Cleared before the listeners run, so one that calls play() leaves the tween playing.
    playing_ = false;
    completed_.invoke();
}

int Tween::add_on_complete(std::function<void()> listener) {
    if (!listener) return 0;
    return completed_.add([where = describe() + " on_complete", listener = std::move(listener)] {
        engine::Engine::current().guarded(where, listener);
    });
}

void Tween::apply(const engine::Vec4& value) {
    const engine::Vec3 v3(value);
    switch (target) {
        case TweenTarget::fill_amount:
        case TweenTarget::colour: apply_to_image(value); break;
        case TweenTarget::local_scale: transform().set_local_scale(v3); break;
        case TweenTarget::local_position: transform().set_local_position(v3); break;
        case TweenTarget::float_setter:
            if (float_setter) float_setter(value.x);
            break;
        case TweenTarget::vec3_setter:
            if (vec3_setter) vec3_setter(v3);
            break;
    }
}

// Image targets animate the image on the tween's own object: its fill amount takes x (the image
// clamps it to 0..1), its colour takes all four values.
void Tween::apply_to_image(const engine::Vec4& value) {
    auto* image = object().get<engine::Image>();
    if (!image) return;
    if (target == TweenTarget::fill_amount) image->set_fill_amount(value.x);
    else image->colour = value;
}

void Tween::report_missing_target() {
    if (reported_target_) return;
    const char* problem = nullptr;
    if (target == TweenTarget::fill_amount || target == TweenTarget::colour)
        problem = object().get<engine::Image>() ? nullptr : "its object has no image";
    else if (target == TweenTarget::float_setter && !float_setter)
        problem = "its float setter is empty";
    else if (target == TweenTarget::vec3_setter && !vec3_setter)
        problem = "its Vec3 setter is empty";
    if (!problem) return;
    reported_target_ = true;
    engine::log_error(describe() + ": nothing to animate, " + problem);
}

}  // namespace kits::tween
