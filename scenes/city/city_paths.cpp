#include "scenes/city/city_paths.h"

#include <string>

#include "engine/core/scene.h"

namespace scenes::city {

namespace {

// Blocks ringed by a looped path, spread over the city (the park and the start blocks included).
constexpr int kRingBlocks[][2] = {{0, 0}, {2, 1}, {5, 0}, {7, 2}, {1, 4}, {4, 4},
                                  {6, 5}, {3, 6}, {0, 7}, {7, 7}, {4, 5}, {5, 5}};

// Open paths: along the south sidewalks of row `line` (along_x) or the west sidewalks of
// column `line`, from block `first` to block `last`.
struct StraightWalk {
    bool along_x;
    int  line, first, last;
};
constexpr StraightWalk kStraightWalks[] = {{true, 2, 0, 3}, {true, 6, 4, 7}, {false, 2, 4, 7}, {false, 6, 0, 3}};

engine::SceneObject& add_path(engine::SceneObject& root, bool looped) {
    engine::SceneObject& path = root.add_child("Path " + std::to_string(root.child_count()));
    path.add<kits::character::WaypointPath>().looped = looped;
    return path;
}

void add_waypoint(engine::SceneObject& path, const engine::Vec3& at) {
    // Named after its path too: waypoint names stay unique in the scene.
    engine::SceneObject& point = path.add_child(path.name + " waypoint " + std::to_string(path.child_count()));
    point.transform.set_position(at);
}

// Corners and edge middles of the block's sidewalk, clockwise seen from above.
void add_ring(engine::SceneObject& root, const CityLayout& city, int bx, int bz) {
    const BlockRect b     = city.block(bx, bz);
    const float     inset = walk_inset(city);
    const float     x0 = b.min_x + inset, x1 = b.max_x - inset, z0 = b.min_z + inset, z1 = b.max_z - inset;
    const float     xm = (x0 + x1) * 0.5f, zm = (z0 + z1) * 0.5f;
    engine::SceneObject& path = add_path(root, true);
    for (const engine::Vec3& p : {engine::Vec3(x0, 0, z0), engine::Vec3(x0, 0, zm), engine::Vec3(x0, 0, z1), engine::Vec3(xm, 0, z1),
                                  engine::Vec3(x1, 0, z1), engine::Vec3(x1, 0, zm), engine::Vec3(x1, 0, z0), engine::Vec3(xm, 0, z0)})
        add_waypoint(path, p);
}

void add_straight(engine::SceneObject& root, const CityLayout& city, const StraightWalk& walk) {
    const float          inset = walk_inset(city);
    engine::SceneObject& path  = add_path(root, false);
    for (int k = walk.first; k <= walk.last; ++k) {
        const BlockRect b = walk.along_x ? city.block(k, walk.line) : city.block(walk.line, k);
        if (walk.along_x) {
            const float z = b.min_z + inset;
            for (const float x : {b.min_x + inset, b.center().x, b.max_x - inset}) add_waypoint(path, {x, 0, z});
        } else {
            const float x = b.min_x + inset;
            for (const float z : {b.min_z + inset, b.center().z, b.max_z - inset}) add_waypoint(path, {x, 0, z});
        }
    }
}

}  // namespace

float walk_inset(const CityLayout& city) { return city.sidewalk_width * 0.5f; }

PathObjects build_paths(engine::Scene& scene, const CityLayout& city) {
    PathObjects          made;
    engine::SceneObject& root = scene.create("Paths");
    made.root                 = root;
    for (const auto& block : kRingBlocks)
        if (block[0] < city.blocks_x && block[1] < city.blocks_z) add_ring(root, city, block[0], block[1]);
    for (const StraightWalk& walk : kStraightWalks)
        if (walk.line < (walk.along_x ? city.blocks_z : city.blocks_x) && walk.last < (walk.along_x ? city.blocks_x : city.blocks_z))
            add_straight(root, city, walk);
    for (auto& child : root.children()) made.paths.emplace_back(child->get<kits::character::WaypointPath>());
    return made;
}

}  // namespace scenes::city
