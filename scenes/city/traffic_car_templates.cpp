/*
 * Makes traffic cars from nothing but a number. A template is a closure holding that number, and
 * build_car derives the rest from it when the template runs: the body shape, the paint, the tag
 * and the driving distances. The drawn parts are child objects, while the collider, the body and
 * the driver sit on the car itself, whose origin is at ground level.
 */
#include "scenes/city/traffic_car_templates.h"

#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "kits/traffic/traffic_car.h"
#include "scenes/city/city_materials.h"
#include "scenes/city/shape_parts.h"

namespace scenes::city {

namespace {

// Three body shapes taken in turn: a saloon, a van and a compact.
struct CarShape {
    float length, width, body_high, cabin_high, cabin_length;
};
constexpr CarShape kShapes[] = {{4.4f, 1.9f, 0.7f, 0.6f, 2.2f}, {4.8f, 2.0f, 0.9f, 0.8f, 3.2f}, {3.8f, 1.8f, 0.65f, 0.6f, 1.9f}};

constexpr float kWheelRadius = 0.35f;
constexpr float kBodyFloor   = 0.3f;    // the body's underside above the ground
constexpr float kTurnSpeed   = 180;     // degrees a second: tight enough to keep inside a crossing

// The number is part of the material's name, so two car numbers never ask for the same paint.
std::shared_ptr<engine::Material> paint(int number) {
    return coloured_material("traffic_paint_" + std::to_string(number), traffic_car_colour(number));
}

void add_wheels(engine::SceneObject& car, const CarShape& shape) {
    const auto  tyre   = coloured_material("traffic_tyre", {0.08f, 0.08f, 0.08f, 1});
    const auto  across = engine::euler(0, 0, 90);   // the cylinder's axis along X
    // The wheels are set in from the sides and the ends. For the saloon x is 0.95 - 0.1 = 0.85 and
    // z is 2.2 - 0.8 = 1.4.
    const float x      = shape.width * 0.5f - 0.1f;
    const float z      = shape.length * 0.5f - 0.8f;
    const char* names[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    const float xs[]    = {-x, x, -x, x};
    const float zs[]    = {z, z, -z, -z};
    for (int i = 0; i < 4; ++i)
        add_shape(car, names[i], engine::PrimitiveShape::cylinder, tyre, {xs[i], kWheelRadius, zs[i]},
                  {kWheelRadius * 2, 0.12f, kWheelRadius * 2}, across);
}

void build_car(engine::SceneObject& car, int number) {
    // The shapes repeat every three numbers: car 7 gives 7 % 3 = 1, the van.
    const CarShape& shape = kShapes[number % 3];
    car.tag               = kits::traffic::tag_for_car_number(number);
    car.layer             = kits::traffic::traffic_layer();

    add_shape(car, "Body", engine::PrimitiveShape::cube, paint(number), {0, kBodyFloor + shape.body_high * 0.5f, 0},
              {shape.width, shape.body_high, shape.length});
    add_shape(car, "Cabin", engine::PrimitiveShape::cube, coloured_material("traffic_glass", {0.15f, 0.2f, 0.25f, 1}),
              {0, kBodyFloor + shape.body_high + shape.cabin_high * 0.5f, -0.2f},
              {shape.width - 0.2f, shape.cabin_high, shape.cabin_length});
    add_wheels(car, shape);

    const float high    = shape.body_high + shape.cabin_high;
    auto&       box     = car.add<engine::BoxCollider>();
    // The box covers body and cabin but not the gap under the car. For the saloon high is 1.3, so
    // the centre is at 0.95 and the box runs from 0.3 to 1.6.
    box.center          = {0, kBodyFloor + high * 0.5f, 0};
    box.size            = {shape.width, high, shape.length};
    auto& body          = car.add<engine::RigidBody>();
    body.is_kinematic   = true;
    body.use_gravity    = false;
    body.mass           = 1200;
    auto& driver        = car.add<kits::traffic::TrafficCar>();
    driver.turn_speed   = kTurnSpeed;
    // Both distances grow with half the car's length: the saloon gets 4.7 and 10.7, the van 4.9
    // and 10.9.
    driver.stop_distance = shape.length * 0.5f + 2.5f;
    driver.look_ahead    = driver.stop_distance + 6;
}

// Hue to an RGB colour at a fixed saturation and brightness.
engine::Vec4 from_hue(float hue) {
    const float s = 0.75f, v = 0.85f;
    // Scales the hue to six sectors of the wheel. Hue 0.5 gives h = 3 and x = c, so row 3 plus m
    // comes to (0.2125, 0.85, 0.85), a cyan.
    const float h = std::fmod(hue, 1.0f) * 6.0f;
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1)), m = v - c;
    const int   sector = int(h) % 6;
    const engine::Vec3 rgb[6] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    return {rgb[sector].x + m, rgb[sector].y + m, rgb[sector].z + m, 1};
}

}  // namespace

engine::Vec4 traffic_car_colour(int number) {
    // The second remainder brings negative numbers into range: with 18 cars, -1 becomes 17. The
    // hue therefore stays below 1.
    const int n = ((number % kits::traffic::kCarNumbers) + kits::traffic::kCarNumbers) % kits::traffic::kCarNumbers;
    return from_hue(float(n) / float(kits::traffic::kCarNumbers));
}

engine::Engine::Template traffic_car_template(int number) {
    // The number is captured by value because the template runs after this function has returned.
    return [number](engine::SceneObject& car) { build_car(car, number); };
}

std::vector<engine::Engine::Template> traffic_car_templates() {
    std::vector<engine::Engine::Template> templates;
    // Pushed in number order, so a template's index is its car number.
    for (int n = 0; n < kits::traffic::kCarNumbers; ++n) templates.push_back(traffic_car_template(n));
    return templates;
}

}  // namespace scenes::city
