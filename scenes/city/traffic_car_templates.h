#pragma once
// The 18 traffic car templates, one per car number: a body, a cabin and four wheels in the
// number's own paint, a box collider and a kinematic body on the layer "Traffic", the number's
// tag ("TrafficCar", "TrafficCar1" … "TrafficCar17") and a TrafficCar tuned for the city's
// corners (the traffic system gives it its lane).
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace scenes::city {

// The paint of car number n: hues spread evenly round the colour wheel, so no two numbers match.
engine::Vec4 traffic_car_colour(int number);
engine::Engine::Template traffic_car_template(int number);
std::vector<engine::Engine::Template> traffic_car_templates();

}  // namespace scenes::city
