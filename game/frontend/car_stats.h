#pragma once
// One car's stat bars in the car selection: the bars to fill and the fill of each.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/image.h"

struct CarStats {
    std::string                              CarName;          // as authored; not shown by code
    std::vector<engine::Ref<engine::Image>>  CarStatsFillImg;  // the bars to fill for this car
    std::vector<float>                       Stats;            // fill (0 to 1) per bar, same index
};
