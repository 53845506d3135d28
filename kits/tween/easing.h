#pragma once
// Easing curves: map progress 0..1 to an eased fraction (out_back overshoots past 1 on the way).
namespace kits::tween {

enum class Easing { linear, ease_in_quad, ease_out_quad, ease_in_out_quad, out_back };

float ease(Easing easing, float t);

}  // namespace kits::tween
