/*
 * Places the camera behind and above the followed object after the frame's updates. place() does
 * the work: goal() gives the wanted spot, clear_of_walls() shortens it, and the camera eases or
 * jumps there and then turns to the car. snap() is the same path with a zero time step, which
 * means no easing.
 */
#include "kits/vehicle/vehicle_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "kits/vehicle/car_controller.h"

namespace kits::vehicle {

void VehicleCamera::on_enable() { snap(); }

void VehicleCamera::on_late_update() { place(engine::delta_time()); }

void VehicleCamera::set_target(engine::Ref<engine::SceneObject> new_target) {
    target = std::move(new_target);
    snap();
}

engine::SceneObject* VehicleCamera::followed() const {
    if (target) return target.get();
    CarController* car = CarController::player_car();
    return car ? &car->object() : nullptr;
}

void VehicleCamera::snap() { place(0); }

engine::Vec3 VehicleCamera::goal(const engine::SceneObject& car) const {
    // Holds the forward heading, subtracted below. Flattening it keeps the camera level when the
    // car pitches, and a car pointing straight up or down falls back to kForward.
    engine::Vec3 back = car.transform.forward();
    back.y            = 0;
    back              = glm::length(back) > 1e-4f ? glm::normalize(back) : engine::kForward;
    return car.transform.position() - back * distance + engine::kUp * height;
}

bool VehicleCamera::belongs_to(const engine::SceneObject& hit, const engine::SceneObject& car) {
    // Climbs the parents so that colliders on the car's child objects count as the car.
    for (const engine::SceneObject* o = &hit; o; o = o->parent())
        if (o == &car) return true;
    return false;
}

engine::Vec3 VehicleCamera::clear_of_walls(const engine::SceneObject& car, const engine::Vec3& wanted) const {
    const engine::Vec3 eye  = car.transform.position() + engine::kUp * 1.2f;
    const engine::Vec3 to   = wanted - eye;
    const float        dist = glm::length(to);
    if (dist < 1e-3f) return wanted;
    const engine::Vec3 dir = to / dist;
    // The ray runs wall_margin past the place: with dist 7 and margin 0.3, a wall at 7.2 still
    // pulls the camera in to 6.9.
    for (const auto& hit : engine::physics(engine()).raycast_all(eye, dir, dist + wall_margin, wall_mask,
                                                                  engine::QueryTriggers::ignore)) {
        if (!hit.collider || belongs_to(hit.collider->object(), car)) continue;
        // The first hit that is not the car decides, so the hits must come nearest first.
        return eye + dir * std::max(0.5f, hit.distance - wall_margin);
    }
    return wanted;
}

// Catches up with the car at `follow`, except when the car followed changes: then it jumps.
void VehicleCamera::place(double dt) {
    engine::SceneObject* car = followed();
    if (!car) return;
    // Also covers a car that first appears after on_enable() found none.
    if (car != last_followed_) dt = 0;
    last_followed_ = car;
    engine::Transform& cam  = transform();
    const engine::Vec3 wanted = goal(*car);
    const engine::Vec3 aim    = clear_of_walls(*car, wanted);
    // The exponential makes catching up independent of frame rate; follow 6 at 1/60 s covers about
    // 9.5% of the gap.
    const float        t      = follow > 0 && dt > 0 ? 1 - std::exp(-follow * float(dt)) : 1;
    // A wall between the car and the camera's place brings the camera in front of it at once.
    cam.set_position(aim != wanted ? aim : engine::lerp(cam.position(), aim, t));
    // Measured from the position just set, so the car stays centred after a jump.
    const engine::Vec3 look = car->transform.position() + engine::kUp * 0.8f - cam.position();
    if (glm::length(look) > 1e-4f) cam.set_rotation(engine::look_rotation(glm::normalize(look)));
}

}  // namespace kits::vehicle
