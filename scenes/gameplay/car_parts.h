#pragma once
// Pieces shared by the drivable cars of the city: the drawn shell (body, cabin, four wheels), the
// vehicle kit's driving parts (box collider, body, car controller, minimap camera, the in-car
// zone handler) and the door animations.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/media/animation_controller.h"
#include "engine/render/material.h"

namespace scenes::city_play {

inline constexpr float kCarLength = 4.4f;
inline constexpr float kCarWidth  = 1.9f;
inline constexpr float kCarHeight = 1.4f;

struct CarShell {
    engine::SceneObject* body = nullptr;
    engine::SceneObject* wheels[4] = {};   // front left, front right, rear left, rear right
};

// Adds the drawn shell as new children (after whatever children the car has already).
CarShell add_car_shell(engine::SceneObject& car, std::shared_ptr<engine::Material> paint);
// Makes the car drivable by the vehicle kit: collider, free body, controller, minimap camera
// (with its view on a new child) and the in-car zone handler.
void make_drivable(engine::SceneObject& car, bool zone_handler = true);
// A minimap camera on the body, drawing through an orthographic view on a new child (a camera on
// the body itself would be moved by the map).
void add_minimap_view(engine::SceneObject& body);
// A door that swings open on its animator's entry clip: the door's controllers for getting in,
// getting out and standing shut.
std::shared_ptr<engine::AnimationController> door_open_controller();
std::shared_ptr<engine::AnimationController> door_close_controller();
std::shared_ptr<engine::AnimationController> door_shut_controller();

}  // namespace scenes::city_play
