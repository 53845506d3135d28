/*
 * Stores the fill amount and reports a look change only when the clamped value differs, so writing
 * 1.5 over 1 does nothing.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"

namespace engine {

void Image::set_fill_amount(float amount) {
    if (std::isnan(amount)) {
        log_error(describe() + ": fill amount is not a number; kept at " + std::to_string(fill_amount_));
        return;
    }
    const float clamped = clamp01(amount);
    if (clamped == fill_amount_) return;
    fill_amount_ = clamped;
    ui_look_changed(*this);
}

}  // namespace engine
