/*
 * Makes the recipes for the drivable cars that replace traffic cars, as callables that dress an
 * empty object. A template names the car, adds the role children, then the painted shell, and last
 * what makes it drivable. The role children must come first because they are looked up by index.
 * The door's opening controller is set on creation, and its closing one is handed out separately
 * for the exit.
 */
#include "scenes/gameplay/takeover_car_templates.h"

#include <string>

#include "engine/media/animator.h"
#include "engine/render/camera.h"
#include "scenes/city/city_materials.h"
#include "scenes/city/shape_parts.h"
#include "scenes/city/traffic_car_templates.h"
#include "scenes/gameplay/car_parts.h"

namespace scenes::city_play {

namespace {

// Expects a car without children, since creation order here is the role index. Inserting, removing
// or swapping a child shifts the roles after it, and kTakeoverRoles has to agree.
void add_role_children(engine::SceneObject& car) {
    using scenes::city::add_shape;
    const auto skin = scenes::city::coloured_material("driver_skin", {0.8f, 0.62f, 0.5f, 1});

    engine::SceneObject& door = car.add_child("driver door");
    door.transform.set_local_position({-kCarWidth * 0.5f, 0.6f, 0.6f});
    door.add<engine::Animator>().set_controller(door_open_controller());

    engine::SceneObject& getin = add_shape(car, "getin figure", engine::PrimitiveShape::capsule, skin,
                                           {-kCarWidth * 0.5f - 0.6f, 0.9f, 0.6f}, {0.5f, 0.9f, 0.5f});
    engine::SceneObject& camera = car.add_child("getin camera");
    camera.transform.set_local_position({-4, 2.2f, 3});
    // From {-4, 2.2, 3} this direction leads to {0, 1, 0.6}, beside the driver's door.
    camera.transform.set_local_rotation(engine::look_rotation(engine::Vec3(4, -1.2f, -2.4f)));
    camera.add<engine::Camera>();
    engine::SceneObject& open = car.add_child("door open");
    engine::SceneObject& driver = add_shape(car, "driver", engine::PrimitiveShape::capsule, skin, {-0.4f, 1.0f, 0.1f},
                                            {0.45f, 0.5f, 0.45f});
    engine::SceneObject& getout = add_shape(car, "getout figure", engine::PrimitiveShape::capsule, skin,
                                            {-kCarWidth * 0.5f - 0.6f, 0.9f, 0.6f}, {0.5f, 0.9f, 0.5f});
    engine::SceneObject& exit_marker = car.add_child("exit marker");
    exit_marker.transform.set_local_position({0, 0, 0.6f});
    // The way out is seen from the kerb, as the way in was, until the player stands beside the car.
    engine::SceneObject& getout_camera = exit_marker.add_child("getout camera");
    // Relative to the exit marker, which is at z = 0.6: in car space this is {-4, 2.2, 3}, the
    // same spot as the getin camera.
    getout_camera.transform.set_local_position({-4, 2.2f, 2.4f});
    getout_camera.transform.set_local_rotation(engine::look_rotation(engine::Vec3(4, -1.2f, -2.4f)));
    getout_camera.add<engine::Camera>();
    for (engine::SceneObject* hidden : {&getin, &camera, &open, &driver, &getout, &exit_marker}) hidden->set_active(false);
}

}  // namespace

engine::Engine::Template takeover_car_template(int number) {
    // The number is captured by value because the template runs after this function has returned.
    return [number](engine::SceneObject& car) {
        car.name = "takeover car " + std::to_string(number);
        add_role_children(car);
        add_car_shell(car, scenes::city::coloured_material("traffic_paint_" + std::to_string(number),
                                                           scenes::city::traffic_car_colour(number)));
        make_drivable(car);
    };
}

std::vector<engine::Engine::Template> takeover_car_templates() {
    std::vector<engine::Engine::Template> out;
    for (int n = 0; n < 18; ++n) out.push_back(takeover_car_template(n));
    return out;
}

std::shared_ptr<engine::AnimationController> takeover_exit_controller() { return door_close_controller(); }

}  // namespace scenes::city_play
