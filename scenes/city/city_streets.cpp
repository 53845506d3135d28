/*
 * Lays the flat base of the city from the layout: a ground plane with the collider, road strips
 * over the full extent and one pad per block. Heights are stacked from y = 0, with road tops at
 * 0.02 and pad tops at 0.1, so the drawn faces do not share a plane with the ground. The builders
 * do not depend on each other, and the lists they return follow the order of their loops.
 */
#include "scenes/city/city_streets.h"

#include <string>

#include "engine/physics/ground_collider.h"
#include "scenes/city/city_materials.h"
#include "scenes/city/shape_parts.h"

namespace scenes::city {

namespace {

constexpr float kRoadThickness  = 0.02f;
constexpr float kGroundMargin   = 1.6f;   // the ground plane reaches this far past the city
constexpr float kPlaneEdge      = 10.0f;  // the plane primitive's edge

}  // namespace

engine::SceneObject& build_ground(engine::SceneObject& parent, const CityLayout& city) {
    engine::SceneObject& ground = parent.add_child("Ground");
    const BlockRect      all    = city.extent();
    ground.transform.set_local_position(all.center());
    // The plane is square and sized by the longer side: a city 400 long gives a scale of 64, a
    // plane 640 wide that reaches 120 past both ends of that side.
    const float edge = std::max(all.max_x - all.min_x, all.max_z - all.min_z) * kGroundMargin / kPlaneEdge;
    ground.transform.set_local_scale({edge, 1, edge});
    ground.add<engine::GroundCollider>();
    give_shape(ground, engine::PrimitiveShape::plane, ground_material());
    return ground;
}

std::vector<engine::Ref<engine::SceneObject>> build_roads(engine::SceneObject& parent, const CityLayout& city) {
    std::vector<engine::Ref<engine::SceneObject>> roads;
    const BlockRect all    = city.extent();
    const float     length = all.max_z - all.min_z;
    const float     width  = all.max_x - all.min_x;
    // Half the thickness, so the strip's underside rests on y = 0.
    const float     y      = kRoadThickness * 0.5f;
    for (int i = 0; i < city.roads_x(); ++i)
        roads.emplace_back(add_shape(parent, "Road Z " + std::to_string(i), engine::PrimitiveShape::cube, road_material(),
                                     {city.road_x(i), y, all.center().z}, {city.road_width, kRoadThickness, length}));
    // These follow the Z strips in the list: Road X j is at index roads_x() + j.
    for (int j = 0; j < city.roads_z(); ++j)
        roads.emplace_back(add_shape(parent, "Road X " + std::to_string(j), engine::PrimitiveShape::cube, road_material(),
                                     {all.center().x, y, city.road_z(j)}, {width, kRoadThickness, city.road_width}));
    return roads;
}

std::vector<engine::Ref<engine::SceneObject>> build_sidewalks(engine::SceneObject& parent, const CityLayout& city) {
    std::vector<engine::Ref<engine::SceneObject>> pads;
    for (int bx = 0; bx < city.blocks_x; ++bx)
        for (int bz = 0; bz < city.blocks_z; ++bz) {
            const BlockRect    b  = city.block(bx, bz);
            const engine::Vec3 at = b.center() + engine::Vec3(0, kSidewalkHeight * 0.5f, 0);
            // Pads are stored column by column, so block (bx, bz) is at index bx * blocks_z + bz.
            pads.emplace_back(add_shape(parent, "Sidewalk " + std::to_string(bx) + "," + std::to_string(bz),
                                        engine::PrimitiveShape::cube, sidewalk_material(), at,
                                        {b.max_x - b.min_x, kSidewalkHeight, b.max_z - b.min_z}));
        }
    return pads;
}

}  // namespace scenes::city
