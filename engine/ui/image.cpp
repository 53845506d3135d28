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
    fill_amount_ = clamp01(amount);
}

}  // namespace engine
