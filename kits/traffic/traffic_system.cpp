/*
 * Fills lanes with cars built from templates. spawn() collects the usable lanes, spaces the cars
 * evenly by distance round each loop and has make_car() build each one, complete with body,
 * collider and driver. The template number is carried on from car to car, across lanes and across
 * calls, so the templates take turns.
 */
#include "kits/traffic/traffic_system.h"

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace kits::traffic {

void TrafficSystem::on_start() {
    if (spawn_on_start) spawn();
}

std::vector<TrafficLane*> TrafficSystem::lanes_to_fill() {
    std::vector<TrafficLane*> out;
    // A list with entries is final: if none of them is usable, the result is empty and the
    // children are not searched instead.
    if (!lanes.empty()) {
        for (auto& lane : lanes)
            if (lane && lane->point_count() >= 2) out.push_back(lane.get());
        return out;
    }
    std::vector<TrafficLane*> found;
    object().get_all_in_children<TrafficLane>(found, true);
    for (TrafficLane* lane : found)
        if (lane->point_count() >= 2) out.push_back(lane);
    return out;
}

int TrafficSystem::spawn() {
    const auto fill = lanes_to_fill();
    if (templates.empty() || fill.empty()) {
        engine::log_error("TrafficSystem on '" + object().name +
                          "': needs at least one car template and one lane of two or more points; no traffic made");
        return 0;
    }
    int made = 0;
    for (TrafficLane* lane : fill) {
        const float length  = lane->length();
        const int   per     = std::max(cars_per_lane, 0);
        for (int k = 0; k < per; ++k) {
            // Walk round the loop to this car's share of its length.
            float      along = length * float(k) / float(std::max(per, 1));
            int        i     = 0;
            // For 4 cars on a loop of 100, the third starts at 50. If the first leg is 30, 20
            // remain and the car stands 20 units into the second leg. The guard ends the walk
            // after one round even if rounding leaves a remainder; i then wraps to the first
            // point.
            for (int guard = 0; guard < lane->point_count(); ++guard, ++i) {
                const float leg = engine::distance(lane->point(i), lane->point(i + 1));
                if (along <= leg) break;
                along -= leg;
            }
            const engine::Vec3 a   = lane->point(i);
            const engine::Vec3 b   = lane->point(i + 1);
            const float        leg = engine::distance(a, b);
            // Two points in the same place make a leg of 0, which must not be divided by.
            const engine::Vec3 at  = leg > 0 ? a + (b - a) * (along / leg) : a;
            make_car(*lane, next_number_, at, b);
            next_number_ = (next_number_ + 1) % int(templates.size());
            ++made;
        }
    }
    return made;
}

TrafficCar& TrafficSystem::make_car(TrafficLane& lane, int number, const engine::Vec3& at, const engine::Vec3& toward) {
    ++cars_made_;
    engine::Vec3 heading = toward - at;
    heading.y            = 0;
    // With no horizontal direction to face, normalizing would divide by zero, so the car gets the
    // identity rotation.
    const engine::Quat facing =
        glm::length(heading) > 1e-4f ? engine::look_rotation(glm::normalize(heading)) : engine::identity_rotation();
    const engine::Engine::Template& build = templates[std::size_t(number)];
    const float                      speed = cruise_speed;
    engine::Ref<TrafficLane>         on(lane);
    engine::SceneObject& car = engine().instantiate(
        [&](engine::SceneObject& o) {
            // The template's number is shared by several cars; the serial keeps each name unique.
            o.name = "TrafficCar " + std::to_string(number) + "." + std::to_string(cars_made_);
            // Runs before the settings below, so the tag, the kinematic flag, the lane and the
            // speed override what the template set. An empty template still yields a car with a
            // body, a box and a driver.
            if (build) build(o);
            o.tag = tag_for_car_number(number);
            if (!o.get<engine::RigidBody>()) o.add<engine::RigidBody>();
            o.get<engine::RigidBody>()->is_kinematic = true;
            if (!o.get_in_children<engine::Collider>(true)) o.add<engine::BoxCollider>().size = {1.8f, 1.4f, 4.2f};
            auto* driver = o.get<TrafficCar>();
            if (!driver) driver = &o.add<TrafficCar>();
            driver->lane         = on;
            driver->cruise_speed = speed;
            // Looks from 1% further along the leg. A car exactly on point 1 touches both 0-1 and
            // 1-2, and point_ahead() would settle the tie with point 1 itself; the nudge makes it
            // point 2.
            driver->target_point = lane.point_ahead(at + (toward - at) * 0.01f);
        },
        at, facing);
    car.set_parent(&object(), true);
    TrafficCar* driver = car.get<TrafficCar>();
    cars_.emplace_back(driver);
    return *driver;
}

}  // namespace kits::traffic
