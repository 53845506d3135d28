/*
 * Turns the layout's building footprints into solid boxes in the scene, all on one named layer.
 */
#include "scenes/city/city_buildings.h"

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "scenes/city/city_materials.h"
#include "scenes/city/shape_parts.h"

namespace scenes::city {

int buildings_layer() { return engine::physics().layers().define_layer(kBuildingsLayer); }

std::vector<engine::Ref<engine::SceneObject>> build_buildings(engine::SceneObject& parent, const CityLayout& city) {
    std::vector<engine::Ref<engine::SceneObject>> made;
    const int layer = buildings_layer();
    // The order is kept: element k of the result, the object "Building k" and footprint k belong
    // together.
    for (std::size_t k = 0; k < city.buildings.size(); ++k) {
        // Footprint centres lie on the ground, so the cube is raised by half its height: a 20 m
        // building is centred at y = 10 and its base stays at 0.
        const BuildingFootprint& b = city.buildings[k];
        // The unit cube scaled to the footprint: the collider scales with the object.
        engine::SceneObject& building = add_shape(parent, "Building " + std::to_string(k), engine::PrimitiveShape::cube,
                                                  facade_material(b.style), b.center + engine::Vec3(0, b.size.y * 0.5f, 0), b.size);
        building.layer = layer;
        building.add<engine::BoxCollider>();
        made.emplace_back(building);
    }
    return made;
}

}  // namespace scenes::city
