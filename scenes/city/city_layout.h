#pragma once
// The city's plan as plain data: a grid of blocks between straight roads, each block ringed by a
// sidewalk, building footprints on the blocks' lots, one park block and the named places that the
// gameplay scene puts its zones, vehicles and spawns on. Roads run along X and Z; road i's centre
// line lies at origin + i * pitch. Block (bx, bz) lies between roads bx and bx + 1 along X and bz
// and bz + 1 along Z. The layout is made by make_city_layout (city_generator.h).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace scenes::city {

// A building's box: its footprint centre on the ground (y = 0) and its full size.
struct BuildingFootprint {
    engine::Vec3 center{0};
    engine::Vec3 size{1};
    int          block_x = 0;
    int          block_z = 0;
    int          style   = 0;   // which of the shared facade materials
};

// A straight piece of road centre line between two neighbouring intersections.
struct RoadSegment {
    engine::Vec3 from{0};
    engine::Vec3 to{0};
};

// A named spot: where it is (on the ground) and which way something placed there faces
// (degrees about the up axis; 0 faces +Z).
struct NamedPlace {
    std::string  name;
    engine::Vec3 position{0};
    float        heading = 0;
};

// A traffic loop: the rectangle of blocks from (x0, z0) to (x1, z1) (road indices), driven
// round in both directions, with this many cars on each direction's lane. No two loops share a
// road piece or a corner, so their cars never meet head on.
struct TrafficLoop {
    int x0 = 0, z0 = 0, x1 = 1, z1 = 1;
    int cars_per_lane = 3;
};

// The ground-plane rectangle of a block (min/max on X and Z).
struct BlockRect {
    float min_x = 0, max_x = 0, min_z = 0, max_z = 0;
    bool  contains(const engine::Vec3& p) const { return p.x >= min_x && p.x <= max_x && p.z >= min_z && p.z <= max_z; }
    engine::Vec3 center() const { return {(min_x + max_x) * 0.5f, 0, (min_z + max_z) * 0.5f}; }
};

struct CityLayout {
    int          blocks_x       = 8;
    int          blocks_z       = 8;
    float        block_size     = 40;   // a block's edge, sidewalk included
    float        road_width     = 10;
    float        sidewalk_width = 3;    // the ring round each block's lot
    engine::Vec3 origin{0};             // the crossing of road 0 (X) and road 0 (Z)
    int          park_x = 0;            // the block without buildings
    int          park_z = 0;
    std::vector<engine::Vec3>      intersections;   // every road crossing
    std::vector<RoadSegment>       road_segments;   // centre lines between neighbouring crossings
    std::vector<BuildingFootprint> buildings;
    std::vector<NamedPlace>        places;
    std::vector<TrafficLoop>       traffic_loops;
    float lane_offset = 2.5f;   // a lane's distance from its road's centre line

    float pitch() const { return block_size + road_width; }
    int   roads_x() const { return blocks_x + 1; }   // roads running along Z, counted along X
    int   roads_z() const { return blocks_z + 1; }
    float road_x(int i) const { return origin.x + float(i) * pitch(); }
    float road_z(int j) const { return origin.z + float(j) * pitch(); }
    engine::Vec3 intersection(int i, int j) const { return {road_x(i), origin.y, road_z(j)}; }
    // The city's outer edge on the ground: the outer roads included.
    BlockRect extent() const;
    BlockRect block(int bx, int bz) const;
    // The block's lot: the block less its sidewalk ring.
    BlockRect lot(int bx, int bz) const;
    BlockRect park() const { return block(park_x, park_z); }

    // Where a ground point lies (heights are ignored).
    bool on_road(const engine::Vec3& p) const;
    bool on_sidewalk(const engine::Vec3& p) const;
    bool inside_building(const engine::Vec3& p, float margin = 0) const;
    bool in_park(const engine::Vec3& p) const { return park().contains(p); }

    // The place of that name, or null.
    const NamedPlace* find_place(std::string_view name) const;
    // The position of the place of that name; the city's centre, with an error logged, when
    // there is none.
    engine::Vec3 place_position(std::string_view name) const;
};

}  // namespace scenes::city
