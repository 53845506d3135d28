/*
 * Hangs stacks of neon bars on the south faces of buildings in chosen blocks and stands two lamps
 * on the kerbs of every block. Both builders add a named root under the parent and then place
 * their objects by world position, straight from the layout. An object's number is the size of the
 * result list so far, which ties its name to its index there. South is the side of lower z.
 */
#include "scenes/city/city_props.h"

#include <algorithm>
#include <string>

#include "scenes/city/city_materials.h"
#include "scenes/city/shape_parts.h"

namespace scenes::city {

namespace {

// The blocks whose south-most building carries a sign: round the centre and the start.
constexpr int kSignBlocks[][2] = {{3, 3}, {4, 3}, {5, 4}, {3, 5}, {5, 5}, {4, 5}, {2, 4}, {6, 4}};

constexpr float kSignWidth    = 5.0f;
constexpr float kSignStep     = 1.2f;   // height between a group's children
constexpr float kPoleHeight   = 5.0f;
constexpr float kLampInset    = 0.6f;   // from the kerb into the sidewalk
constexpr float kLampShift    = 8.0f;   // along the kerb from its middle, clear of the walkers' points

// Compares south faces, centre z less half the depth, and not centres: a building at 50 with depth
// 20 (face 40) beats one at 45 with depth 8 (face 41). On a tie the earlier one stays. Returns
// null for a block without buildings; otherwise the pointer leads into city.buildings and holds
// only while that vector is unchanged.
const BuildingFootprint* southmost_building(const CityLayout& city, int bx, int bz) {
    const BuildingFootprint* best = nullptr;
    for (const BuildingFootprint& b : city.buildings)
        if (b.block_x == bx && b.block_z == bz && (!best || b.center.z - b.size.z * 0.5f < best->center.z - best->size.z * 0.5f))
            best = &b;
    return best;
}

engine::SceneObject& add_sign(engine::SceneObject& parent, int number, const BuildingFootprint& b) {
    engine::SceneObject& group = parent.add_child("Neon Sign " + std::to_string(number));
    // Keeps four steps free below the roof but starts no higher than 4 and, with the limit on the
    // next line, no lower than 1: a building 20 high gives 4, one 8 high 3.2, one 5 high 1.
    const float          base  = std::min(b.size.y - 4 * kSignStep, 4.0f);
    group.transform.set_position({b.center.x, std::max(base, 1.0f), b.center.z - b.size.z * 0.5f - 0.15f});
    const int children = number % 2 == 0 ? 4 : 3;
    for (int i = 0; i < children; ++i)
        add_shape(group, "Neon " + std::to_string(number) + "." + std::to_string(i), engine::PrimitiveShape::cube, neon_material(number + i),
                  {0, kSignStep * float(i), 0}, {kSignWidth - 0.6f * float(i), 0.8f, 0.2f});
    return group;
}

engine::SceneObject& add_light(engine::SceneObject& parent, int number, const engine::Vec3& at) {
    engine::SceneObject& light = parent.add_child("Street Light " + std::to_string(number));
    light.transform.set_position(at);
    add_shape(light, "Pole", engine::PrimitiveShape::cylinder, pole_material(), {0, kPoleHeight * 0.5f, 0},
              {0.15f, kPoleHeight * 0.5f, 0.15f});
    add_shape(light, "Lamp", engine::PrimitiveShape::sphere, lamp_material(), {0, kPoleHeight + 0.2f, 0}, engine::Vec3(0.6f));
    return light;
}

}  // namespace

std::vector<engine::Ref<engine::SceneObject>> build_neon_signs(engine::SceneObject& parent, const CityLayout& city) {
    std::vector<engine::Ref<engine::SceneObject>> groups;
    engine::SceneObject& root = parent.add_child("Neon Signs");
    for (const auto& block : kSignBlocks) {
        if (block[0] >= city.blocks_x || block[1] >= city.blocks_z) continue;
        if (const BuildingFootprint* b = southmost_building(city, block[0], block[1]))
            groups.emplace_back(add_sign(root, int(groups.size()), *b));
    }
    return groups;
}

// Two lights a block: near the middle of its south and of its west kerb.
std::vector<engine::Ref<engine::SceneObject>> build_street_lights(engine::SceneObject& parent, const CityLayout& city) {
    std::vector<engine::Ref<engine::SceneObject>> lights;
    engine::SceneObject& root = parent.add_child("Street Lights");
    for (int bx = 0; bx < city.blocks_x; ++bx)
        for (int bz = 0; bz < city.blocks_z; ++bz) {
            const BlockRect b = city.block(bx, bz);
            // Block (bx, bz) owns lights 2k and 2k + 1, where k = bx * blocks_z + bz: with 8 rows,
            // block (1, 2) has lights 20 and 21, the south one first.
            lights.emplace_back(add_light(root, int(lights.size()), {b.center().x + kLampShift, 0, b.min_z + kLampInset}));
            lights.emplace_back(add_light(root, int(lights.size()), {b.min_x + kLampInset, 0, b.center().z + kLampShift}));
        }
    return lights;
}

}  // namespace scenes::city
