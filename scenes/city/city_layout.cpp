/*
 * Answers questions about the city plan by arithmetic on the grid: rectangles come from road
 * centre lines, and point tests build on those rectangles. Buildings and named places are searched
 * one by one.
 */
#include "scenes/city/city_layout.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace scenes::city {

namespace {

// Distance from `value` to the nearest of `count` evenly spaced lines starting at `first`.
float distance_to_grid_line(float value, float first, float spacing, int count) {
    const float along   = (value - first) / spacing;
    const float nearest = std::fmin(std::fmax(std::round(along), 0.0f), float(count - 1));
    return std::fabs(value - (first + nearest * spacing));
}

}  // namespace

BlockRect CityLayout::extent() const {
    const float half = road_width * 0.5f;
    // There is one more road than blocks, so index blocks_x is the last road. Eight blocks centred
    // on the origin reach from -205 to 205.
    return {road_x(0) - half, road_x(blocks_x) + half, road_z(0) - half, road_z(blocks_z) + half};
}

BlockRect CityLayout::block(int bx, int bz) const {
    const float half = road_width * 0.5f;
    // Between roads at -200 and -150 this gives -195 to -155, the 40 m block.
    return {road_x(bx) + half, road_x(bx + 1) - half, road_z(bz) + half, road_z(bz + 1) - half};
}

BlockRect CityLayout::lot(int bx, int bz) const {
    BlockRect r = block(bx, bz);
    return {r.min_x + sidewalk_width, r.max_x - sidewalk_width, r.min_z + sidewalk_width, r.max_z - sidewalk_width};
}

bool CityLayout::on_road(const engine::Vec3& p) const {
    if (!extent().contains(p)) return false;
    const float half = road_width * 0.5f;
    return distance_to_grid_line(p.x, origin.x, pitch(), roads_x()) <= half ||
           distance_to_grid_line(p.z, origin.z, pitch(), roads_z()) <= half;
}

bool CityLayout::on_sidewalk(const engine::Vec3& p) const {
    // Edges count as inside in every test, so a point exactly on the kerb is road, and one on the
    // lot's edge is lot, not sidewalk.
    if (!extent().contains(p) || on_road(p)) return false;
    const int bx = int(std::floor((p.x - origin.x) / pitch()));
    const int bz = int(std::floor((p.z - origin.z) / pitch()));
    if (bx < 0 || bx >= blocks_x || bz < 0 || bz >= blocks_z) return false;
    return block(bx, bz).contains(p) && !lot(bx, bz).contains(p);
}

bool CityLayout::inside_building(const engine::Vec3& p, float margin) const {
    for (const BuildingFootprint& b : buildings) {
        const float hx = b.size.x * 0.5f + margin;
        const float hz = b.size.z * 0.5f + margin;
        if (std::fabs(p.x - b.center.x) <= hx && std::fabs(p.z - b.center.z) <= hz) return true;
    }
    return false;
}

// The first match wins. The pointer goes into `places`, so adding places can invalidate it.
const NamedPlace* CityLayout::find_place(std::string_view name) const {
    for (const NamedPlace& place : places)
        if (place.name == name) return &place;
    return nullptr;
}

engine::Vec3 CityLayout::place_position(std::string_view name) const {
    if (const NamedPlace* place = find_place(name)) return place->position;
    engine::log_error("City layout: no place named \"" + std::string(name) + "\"; using the city's centre");
    return extent().center();
}

}  // namespace scenes::city
