#include "scenes/city/city_generator.h"

#include <algorithm>
#include <string>

#include "engine/core/services.h"

namespace scenes::city {

namespace {

// Shares of a block with one large building instead of four.
constexpr float kTowerChance = 0.2f;

void add_roads(CityLayout& city) {
    for (int i = 0; i < city.roads_x(); ++i)
        for (int j = 0; j < city.roads_z(); ++j) {
            city.intersections.push_back(city.intersection(i, j));
            if (i + 1 < city.roads_x()) city.road_segments.push_back({city.intersection(i, j), city.intersection(i + 1, j)});
            if (j + 1 < city.roads_z()) city.road_segments.push_back({city.intersection(i, j), city.intersection(i, j + 1)});
        }
}

// Buildings grow taller towards the centre of the city.
float height_for(const CityLayout& city, const engine::Vec3& at, engine::Random& random) {
    const float reach  = city.extent().max_x - city.extent().center().x;
    const float centre = 1.0f - std::min(1.0f, glm::length(engine::Vec3(at.x, 0, at.z) - city.extent().center()) / reach);
    return random.range(8.0f, 26.0f) + centre * random.range(10.0f, 40.0f);
}

void add_tower(CityLayout& city, int bx, int bz, engine::Random& random) {
    const BlockRect lot  = city.lot(bx, bz);
    const float     side = (lot.max_x - lot.min_x) - random.range(2.0f, 6.0f);
    const float     deep = (lot.max_z - lot.min_z) - random.range(2.0f, 6.0f);
    const engine::Vec3 at = lot.center();
    city.buildings.push_back({at, {side, height_for(city, at, random) + 15.0f, deep}, bx, bz, random.range(0, 4)});
}

// Four buildings, one in each quarter of the lot, each kept a metre inside its quarter.
void add_quarters(CityLayout& city, int bx, int bz, engine::Random& random) {
    const BlockRect lot     = city.lot(bx, bz);
    const float     quarter = (lot.max_x - lot.min_x) * 0.5f;
    for (int qx = 0; qx < 2; ++qx)
        for (int qz = 0; qz < 2; ++qz) {
            const float w      = random.range(quarter * 0.6f, quarter - 2.0f);
            const float d      = random.range(quarter * 0.6f, quarter - 2.0f);
            const float room_x = (quarter - w) * 0.5f - 1.0f;
            const float room_z = (quarter - d) * 0.5f - 1.0f;
            const engine::Vec3 at{lot.min_x + quarter * (float(qx) + 0.5f) + random.range(-room_x, room_x), 0,
                                  lot.min_z + quarter * (float(qz) + 0.5f) + random.range(-room_z, room_z)};
            city.buildings.push_back({at, {w, height_for(city, at, random), d}, bx, bz, random.range(0, 4)});
        }
}

void add_buildings(CityLayout& city, engine::Random& random) {
    for (int bx = 0; bx < city.blocks_x; ++bx)
        for (int bz = 0; bz < city.blocks_z; ++bz) {
            if (bx == city.park_x && bz == city.park_z) continue;
            if (random.value() < kTowerChance)
                add_tower(city, bx, bz, random);
            else
                add_quarters(city, bx, bz, random);
        }
}

// A point on a road's lane: `along` metres from crossing (i, j) towards +Z, `side` metres off
// the centre line towards +X.
engine::Vec3 on_road_x(const CityLayout& city, int i, int j, float along, float side) {
    return city.intersection(i, j) + engine::Vec3(side, 0, along);
}

void add_place(CityLayout& city, std::string name, const engine::Vec3& at, float heading = 0) {
    city.places.push_back({std::move(name), at, heading});
}

// The player's start, the own vehicles and the garage door share the quiet road between
// crossings (5, 5) and (5, 6); mission places sit on crossings of roads that no traffic loop
// uses (road indices 2, 5 and 6), spread over the city. The cars park in a row facing crossing
// (5, 5), where mission 1 starts: the body starts beside the first car and looks down the street
// at that start, with the sidewalk paths of both blocks beside it and the other lane free, so
// the first car drives straight off. The two-wheelers wait beyond the row.
void add_places(CityLayout& city) {
    const float lane     = city.lane_offset;
    const float half     = city.road_width * 0.5f;
    const float sidewalk = half + city.sidewalk_width * 0.5f;
    add_place(city, "player_spawn", on_road_x(city, 5, 5, 20, -sidewalk), 180);
    for (int k = 0; k < 4; ++k) add_place(city, "car_spawn[" + std::to_string(k) + "]", on_road_x(city, 5, 5, 12 + 8.0f * float(k), lane), 180);
    add_place(city, "car_spawn", on_road_x(city, 5, 5, 12, lane), 180);
    add_place(city, "bike_spawn", on_road_x(city, 5, 5, 36, -lane), 180);
    add_place(city, "cycle_spawn", on_road_x(city, 5, 5, 41, -lane), 180);
    add_place(city, "vehicle_area", on_road_x(city, 5, 5, 30, -sidewalk), 90);
    add_place(city, "door", on_road_x(city, 5, 5, 25, sidewalk), 270);
    add_place(city, "parked_car", on_road_x(city, 6, 5, 25, -lane), 180);
    add_place(city, "heli_pad", city.park().center(), 0);

    const int starts[5][2]  = {{5, 5}, {6, 6}, {6, 2}, {5, 2}, {5, 6}};
    const int targets[4][2] = {{2, 2}, {2, 6}, {2, 5}, {6, 5}};
    for (int k = 0; k < 5; ++k) add_place(city, "mission_start[" + std::to_string(k) + "]", city.intersection(starts[k][0], starts[k][1]));
    for (int k = 0; k < 4; ++k) add_place(city, "mission_target[" + std::to_string(k) + "]", city.intersection(targets[k][0], targets[k][1]));
}

void add_traffic_loops(CityLayout& city) {
    city.traffic_loops = {
        {0, 0, city.blocks_x, city.blocks_z, 3},  // round the whole city
        {1, 1, 3, 3, 3},
        {4, 1, 7, 3, 3},
        {1, 4, 3, 7, 3},
        {4, 4, 7, 7, 3},
    };
}

}  // namespace

CityLayout make_city_layout(unsigned long long seed) {
    engine::Random random(seed);
    CityLayout     city;
    city.origin = {-float(city.blocks_x) * city.pitch() * 0.5f, 0, -float(city.blocks_z) * city.pitch() * 0.5f};
    city.park_x = city.blocks_x / 2;
    city.park_z = city.blocks_z / 2;
    add_roads(city);
    add_buildings(city, random);
    add_places(city);
    add_traffic_loops(city);
    return city;
}

}  // namespace scenes::city
