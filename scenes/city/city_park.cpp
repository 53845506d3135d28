/*
 * Covers the park's lot with a thin lawn and a square grid of trees, leaving out those too near
 * the middle. The park object is placed at the lot's centre first, and the lawn is laid out
 * relative to it. The trees are its children too but take world positions straight from the
 * layout.
 */
#include "scenes/city/city_park.h"

#include <string>

#include "engine/physics/box_collider.h"
#include "scenes/city/city_buildings.h"
#include "scenes/city/city_materials.h"
#include "scenes/city/city_streets.h"
#include "scenes/city/shape_parts.h"

namespace scenes::city {

namespace {

constexpr int   kTreeRows   = 4;     // trees stand on a 4 x 4 grid over the lot
constexpr float kLotMargin  = 3.0f;  // from the lot's edge to the outer trees
constexpr float kTrunkHigh  = 3.0f;
constexpr float kCrownSize  = 3.2f;

engine::SceneObject& add_tree(engine::SceneObject& park, int number, const engine::Vec3& at, int layer) {
    engine::SceneObject& tree = park.add_child("Tree " + std::to_string(number));
    tree.transform.set_position(at);
    // The cylinder primitive is 2 high: half the trunk's height as its scale.
    engine::SceneObject& trunk = add_shape(tree, "Trunk", engine::PrimitiveShape::cylinder, trunk_material(),
                                           {0, kTrunkHigh * 0.5f, 0}, {0.4f, kTrunkHigh * 0.5f, 0.4f});
    trunk.layer                   = layer;
    // Matches the cylinder primitive's unscaled bounds; the trunk's own scale is not repeated
    // here.
    trunk.add<engine::BoxCollider>().size = {1, 2, 1};
    add_shape(tree, "Crown", engine::PrimitiveShape::sphere, leaves_material(), {0, kTrunkHigh + kCrownSize * 0.35f, 0},
              engine::Vec3(kCrownSize));
    return tree;
}

}  // namespace

ParkObjects build_park(engine::SceneObject& parent, const CityLayout& city) {
    ParkObjects          made;
    engine::SceneObject& park = parent.add_child("Park");
    made.park                 = park;
    const BlockRect lot       = city.lot(city.park_x, city.park_z);
    park.transform.set_local_position(lot.center());
    // Centred at 0.11 and 0.1 high, the lawn has its top at 0.16, clear of the sidewalk pad's top
    // at 0.1.
    add_shape(park, "Lawn", engine::PrimitiveShape::cube, grass_material(), {0, kSidewalkHeight + 0.01f, 0},
              {lot.max_x - lot.min_x, kSidewalkHeight, lot.max_z - lot.min_z});

    const int   layer = buildings_layer();
    const float span  = (lot.max_x - lot.min_x) - 2 * kLotMargin;
    int         count = 0;
    for (int r = 0; r < kTreeRows; ++r)
        for (int c = 0; c < kTreeRows; ++c) {
            const engine::Vec3 at{lot.min_x + kLotMargin + span * float(c) / float(kTreeRows - 1), 0,
                                  lot.min_z + kLotMargin + span * float(r) / float(kTreeRows - 1)};
            // On a square lot 40 wide the span is 34, so the four inner trees would stand 5.67 off
            // the centre on both axes, 8.0 away: they are skipped and 12 remain.
            if (glm::length(at - lot.center()) < kParkClearing) continue;
            // The number rises only for trees that are placed, so the names run without gaps.
            made.trees.emplace_back(add_tree(park, count++, at, layer));
        }
    return made;
}

}  // namespace scenes::city
