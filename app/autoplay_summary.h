#pragma once
// What the autoplay reports at the end: the keys stored, the ads shown by format (from the ad
// network's history), the analytics events, the pedestrians spawned and removed, the milestones
// reached and skipped, and how much faster than real time the run went.
#include <chrono>
#include <ostream>
#include <vector>

#include "app/autoplay_driver.h"
#include "engine/core/ref.h"

namespace app {

class AutoplaySummary {
    std::chrono::steady_clock::time_point          wall_start_ = std::chrono::steady_clock::now();
    std::vector<engine::Ref<engine::SceneObject>> pedestrians_;  // spawned and still alive
    int                                            spawned_ = 0;
    int                                            removed_ = 0;

public:
    // Watches the pedestrian population after every frame of the driver.
    void watch(AutoplayDriver& driver);
    int spawned() const { return spawned_; }
    int removed() const { return removed_; }

    void print(AutoplayDriver& driver, std::ostream& out) const;

private:
    void count_pedestrians();
};

}  // namespace app
