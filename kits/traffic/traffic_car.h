#pragma once
// A traffic car: drives its lane round and round at a cruise speed on a kinematic body, turning
// towards the point ahead. A short ray forward (its own colliders and triggers skipped) finds what
// is ahead: another car or an obstacle within stop_distance stops it, one within look_ahead slows
// it, and when the way is clear it drives on. The car's object carries a collider on the layer
// "Traffic" and one of the tags "TrafficCar", "TrafficCar1" … "TrafficCar17". A hidden traffic
// car stays hidden: the kit never shows it again.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/layer_mask.h"
#include "kits/traffic/traffic_lane.h"

namespace engine {
class PhysicsWorld;
class RigidBody;
}

namespace kits::traffic {

inline constexpr int  kCarNumbers     = 18;   // "TrafficCar" (0) to "TrafficCar17"
inline constexpr char kTrafficLayer[] = "Traffic";

// "TrafficCar" for 0, "TrafficCar<n>" for 1..17; n outside 0..17 is taken modulo 18.
std::string tag_for_car_number(int number);
// The car number of a traffic tag, or -1.
int car_number_of_tag(std::string_view tag);
// The layer named "Traffic" (named on first use).
int traffic_layer();

class TrafficCar : public engine::Component {
public:
    engine::Ref<TrafficLane> lane;
    float             cruise_speed  = 9;     // units per second (capped by the lane's limit)
    float             acceleration  = 4;
    float             deceleration  = 12;
    float             look_ahead    = 9;     // units ahead that slow the car
    float             stop_distance = 4;     // units ahead that stop it
    float             turn_speed    = 120;   // degrees per second
    float             arrive_radius = 1.5f;  // a lane point this near is passed
    float             probe_height  = 0.6f;  // the ray's height above the car's origin
    engine::LayerMask obstacle_mask = engine::LayerMask::default_raycast();
    int               target_point  = -1;    // the lane point driven to; -1: the one ahead, at start

    void on_create() override;
    void on_start() override;
    void on_physics_step() override;

    float speed() const { return speed_; }
    bool  blocked() const { return blocked_; }
    // Distance to what the last probe found ahead, or a negative value when nothing.
    float obstacle_distance() const { return obstacle_distance_; }

private:
    void  probe_ahead();
    float wanted_speed() const;
    void  steer_and_move(double dt);

    float speed_             = 0;
    bool  blocked_           = false;
    float obstacle_distance_ = -1;
    engine::HeldComponent<engine::RigidBody> body_;  // the body on the car's object, held between steps
    engine::PhysicsWorld*          world_ = nullptr;  // the app run's physics, found at the first probe
};

}  // namespace kits::traffic
