/*
 * Computes adaptive banner sizes from a width of at least 1.
 */
#include "kits/ads_sdk/banner_size.h"

#include <algorithm>
#include <cmath>

namespace kits::ads_sdk {

static int adaptive_height(int width) {
    // 400 wide gives 62.5, rounded to 63; 1000 wide gives 156, cut to 90.
    return std::clamp(static_cast<int>(std::lround(width * 0.15625)), 50, 90);
}

BannerSize BannerSize::adaptive(int width) {
    width = std::max(width, 1);
    return {width, adaptive_height(width), true, false};
}

BannerSize BannerSize::resolved(int screen_width) const {
    if (!full_width) return *this;
    const int w = std::max(screen_width, 1);
    // Clears full_width, so resolving the result again changes nothing.
    return {w, adaptive_height(w), true, false};
}

}  // namespace kits::ads_sdk
