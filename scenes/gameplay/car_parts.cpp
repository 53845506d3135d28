/*
 * Builds a drivable car in two separate steps on one object. add_car_shell adds the drawn children
 * and returns pointers to the body and wheels, and make_drivable adds the collider, the free body,
 * the controller and the minimap view. Both measure from the ground up with the same floor height
 * and car dimensions, so a change to one of these moves the drawn car and its collider together.
 * The door controllers differ only in their two angles.
 */
#include "scenes/gameplay/car_parts.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "game/city/gameplay/carplayercollision.h"
#include "kits/minimap/minimap_camera.h"
#include "kits/vehicle/car_controller.h"
#include "scenes/city/city_materials.h"
#include "scenes/city/shape_parts.h"

namespace scenes::city_play {

namespace {

constexpr float kWheelRadius = 0.35f;
constexpr float kFloor       = 0.3f;

// Builds a controller with a single clip that turns the door about Y between two keys, at times 0
// and 1.
std::shared_ptr<engine::AnimationController> door_controller(const char* name, float from, float to) {
    auto controller = std::make_shared<engine::AnimationController>(name);
    engine::AnimationClip clip(name);
    clip.rotation_key("", 0, engine::euler(0, from, 0));
    clip.rotation_key("", 1.0, engine::euler(0, to, 0));
    controller->add_clip(clip);
    // Has to equal the name given to the clip above, since the entry clip is chosen by name.
    controller->entry_clip = name;
    return controller;
}

}  // namespace

CarShell add_car_shell(engine::SceneObject& car, std::shared_ptr<engine::Material> paint) {
    using scenes::city::add_shape;
    using scenes::city::coloured_material;
    CarShell shell;
    // The 0.35 is half the body's height of 0.7, so the body runs from 0.3 to 1.0 and the cabin
    // sits on it from 1.0 to 1.6.
    shell.body = &add_shape(car, "Body", engine::PrimitiveShape::cube, std::move(paint), {0, kFloor + 0.35f, 0},
                            {kCarWidth, 0.7f, kCarLength});
    add_shape(car, "Cabin", engine::PrimitiveShape::cube, coloured_material("car_glass", {0.12f, 0.16f, 0.22f, 1}),
              {0, kFloor + 1.0f, -0.2f}, {kCarWidth - 0.2f, 0.6f, 2.2f});
    const auto  tyre   = coloured_material("car_tyre", {0.07f, 0.07f, 0.07f, 1});
    const char* names[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    const float x = kCarWidth * 0.5f - 0.1f, z = kCarLength * 0.5f - 0.8f;
    const float xs[] = {-x, x, -x, x}, zs[] = {z, z, -z, -z};
    // The loop order gives the indices of CarShell::wheels: front left, front right, rear left,
    // rear right.
    for (int i = 0; i < 4; ++i)
        shell.wheels[i] = &add_shape(car, names[i], engine::PrimitiveShape::cylinder, tyre, {xs[i], kWheelRadius, zs[i]},
                                     {kWheelRadius * 2, 0.12f, kWheelRadius * 2}, engine::euler(0, 0, 90));
    return shell;
}

void make_drivable(engine::SceneObject& car, bool zone_handler) {
    auto& box  = car.add<engine::BoxCollider>();
    // With the height of 1.4 the box runs from 0.3 to 1.7, a little above the cabin roof.
    box.center = {0, kFloor + kCarHeight * 0.5f, 0};
    box.size   = {kCarWidth, kCarHeight, kCarLength};
    auto& body       = car.add<engine::RigidBody>();
    body.mass        = 1200;
    // The car can still turn about Y, but physics cannot pitch it or roll it over.
    body.constraints = engine::Constraints::freeze_rotation_x | engine::Constraints::freeze_rotation_z;
    car.add<kits::vehicle::CarController>();
    add_minimap_view(car);
    if (zone_handler) car.add<carplayercollision>();
}

void add_minimap_view(engine::SceneObject& body) {
    auto& view      = body.add_child("minimap view").add<engine::Camera>();
    view.projection = engine::Projection::orthographic;
    body.add<kits::minimap::MinimapCamera>().camera = engine::Ref<engine::Camera>(view);
}

std::shared_ptr<engine::AnimationController> door_open_controller() { return door_controller("door open", 0, -70); }
std::shared_ptr<engine::AnimationController> door_close_controller() { return door_controller("door close", -70, 0); }
// Both keys hold angle 0, so this one keeps the door closed without a visible swing.
std::shared_ptr<engine::AnimationController> door_shut_controller() { return door_controller("door shut", 0, 0); }

}  // namespace scenes::city_play
