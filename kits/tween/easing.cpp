/*
 * Turns clamped linear progress into an eased fraction for the tweens.
 */
#include "kits/tween/easing.h"

#include <algorithm>

namespace kits::tween {

float ease(Easing easing, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (easing) {
        case Easing::linear: return t;
        case Easing::ease_in_quad: return t * t;
        case Easing::ease_out_quad: return 1 - (1 - t) * (1 - t);
        case Easing::ease_in_out_quad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Easing::out_back: {
            constexpr float kOvershoot = 1.70158f;
            const float     u          = t - 1;
            // Both ends still meet 0 and 1; at t = 0.5, u is -0.5 and the result is 1 - 0.338 +
            // 0.425, about 1.088.
            return 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
        }
    }
    return t;
}

}  // namespace kits::tween
