#pragma once
// Puts traffic on the lanes: spawn() makes cars_per_lane cars on every lane, spread evenly round
// it, each built from the templates in turn. Template i gives car number i: its object gets the
// tag of that number and the "Traffic" layer, a kinematic RigidBody and a box collider when the
// template has none, and a TrafficCar on the lane. The cars are children of the system's object.
// Hidden cars are left hidden.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "kits/traffic/traffic_car.h"
#include "kits/traffic/traffic_lane.h"

namespace kits::traffic {

class TrafficSystem : public engine::Component {
public:
    std::vector<engine::Engine::Template> templates;   // by car number; at least one
    std::vector<engine::Ref<TrafficLane>> lanes;       // empty: every lane below the system's object
    int   cars_per_lane = 3;
    float cruise_speed  = 9;
    bool  spawn_on_start = true;

    void on_start() override;

    // Makes the cars; returns how many. Logs an error and makes none without templates or lanes.
    int spawn();
    const std::vector<engine::Ref<TrafficCar>>& cars() const { return cars_; }

private:
    std::vector<TrafficLane*> lanes_to_fill();
    TrafficCar& make_car(TrafficLane& lane, int number, const engine::Vec3& at, const engine::Vec3& toward);

    std::vector<engine::Ref<TrafficCar>> cars_;
    int                                  next_number_ = 0;
    int                                  cars_made_   = 0;  // names the cars: one name each
};

}  // namespace kits::traffic
