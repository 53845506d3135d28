#pragma once
// Small city-life fixtures: a physics layer for traffic, static traffic cars, pedestrian paths.
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "game/city/life/city_life_operations.h"
#include "tests/support/fixture.h"

namespace city_life_testing {

class CityLifeTest : public testing_support::EngineTest {
protected:
    CityLifeTest() { register_city_life_operations(engine().operations()); }

    int traffic_layer() { return engine::physics(engine()).layers().define_layer("Traffic"); }
    engine::LayerMask traffic_mask() { return engine::LayerMask::of_layers({traffic_layer()}); }

    // A standing traffic car: a small static sphere collider on `layer` with `tag`.
    engine::SceneObject& traffic_car(const std::string& tag, const engine::Vec3& at, int layer) {
        engine::SceneObject& car = make("car " + tag);
        car.tag                  = tag;
        car.layer                = layer;
        car.transform.set_position(at);
        car.add<engine::SphereCollider>().radius = 0.05f;
        return car;
    }
};

}  // namespace city_life_testing
