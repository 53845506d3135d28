// The city's plan: grid, buildings, places, ground queries and traffic loops.
#include <string>
#include <vector>

#include "scenes/city/city_generator.h"
#include "scenes/city/city_layout.h"
#include "scenes/city/city_traffic.h"
#include "tests/support/fixture.h"

using engine::Vec3;
using scenes::city::BlockRect;
using scenes::city::BuildingFootprint;
using scenes::city::CityLayout;
using scenes::city::make_city_layout;

namespace {

const CityLayout& city() {
    // Built on the first call and then shared by the tests; it is const, so no test can change
    // what another one sees.
    static const CityLayout layout = make_city_layout();
    return layout;
}

bool overlaps(const BuildingFootprint& a, const BuildingFootprint& b) {
    // Works on the ground plan only, x and z. With widths 10 and 6 the limit in x is 8: centres
    // 7.9 apart overlap, centres 8 apart just touch and do not count.
    return std::fabs(a.center.x - b.center.x) < (a.size.x + b.size.x) * 0.5f &&
           std::fabs(a.center.z - b.center.z) < (a.size.z + b.size.z) * 0.5f;
}

// Nearest distance between two points sampled every metre along two closed polylines.
float closest_approach(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    auto samples = [](const std::vector<Vec3>& loop) {
        std::vector<Vec3> out;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const Vec3 from = loop[i], to = loop[(i + 1) % loop.size()];
            // A piece 7.9 long gets 7 steps of about 1.13. The lower limit of 1 keeps the start
            // point of a piece shorter than 1, which would otherwise give no sample.
            const int  steps = std::max(1, int(engine::distance(from, to)));
            for (int s = 0; s < steps; ++s) out.push_back(from + (to - from) * (float(s) / float(steps)));
        }
        return out;
    };
    float best = 1e9f;
    for (const Vec3& p : samples(a))
        for (const Vec3& q : samples(b)) best = std::min(best, engine::distance(p, q));
    return best;
}

}  // namespace

TEST(CityLayout, GridOfAtLeastEightByEightBlocksWithEveryCrossingAndRoadPiece) {
    EXPECT_GE(city().blocks_x, 8);
    EXPECT_GE(city().blocks_z, 8);
    EXPECT_EQ(city().intersections.size(), std::size_t(city().roads_x() * city().roads_z()));
    // Each line counted by roads_z has one piece per block along x, and the same holds the other
    // way round. On 8 by 8 blocks with 9 lines each way that makes 72 + 72 = 144 pieces.
    const std::size_t pieces = std::size_t(city().blocks_x * city().roads_z() + city().blocks_z * city().roads_x());
    EXPECT_EQ(city().road_segments.size(), pieces);
    for (const auto& segment : city().road_segments) EXPECT_NEAR(engine::distance(segment.from, segment.to), city().pitch(), 1e-3f);
}

TEST(CityLayout, SameSeedSameCityOtherSeedOtherBuildings) {
    const CityLayout again = make_city_layout();
    ASSERT_EQ(again.buildings.size(), city().buildings.size());
    for (std::size_t i = 0; i < again.buildings.size(); ++i) {
        EXPECT_EQ(again.buildings[i].center, city().buildings[i].center);
        EXPECT_EQ(again.buildings[i].size, city().buildings[i].size);
    }
    const CityLayout other = make_city_layout(7);
    // A different count already settles it, and then the loop is skipped, which also keeps the
    // index inside both lists.
    bool             differs = other.buildings.size() != city().buildings.size();
    for (std::size_t i = 0; !differs && i < other.buildings.size(); ++i) differs = other.buildings[i].size != city().buildings[i].size;
    EXPECT_TRUE(differs);
}

TEST(CityLayout, BuildingsStandInsideTheirLotsApartAndNeverInThePark) {
    // At least one building per block on average, with one block let off for the park: 8 by 8
    // blocks need 63.
    ASSERT_GE(city().buildings.size(), std::size_t(city().blocks_x * city().blocks_z - 1));
    for (std::size_t i = 0; i < city().buildings.size(); ++i) {
        const BuildingFootprint& b   = city().buildings[i];
        const BlockRect          lot = city().lot(b.block_x, b.block_z);
        EXPECT_FALSE(b.block_x == city().park_x && b.block_z == city().park_z) << "building " << i;
        EXPECT_GE(b.center.x - b.size.x * 0.5f, lot.min_x) << "building " << i;
        EXPECT_LE(b.center.x + b.size.x * 0.5f, lot.max_x) << "building " << i;
        EXPECT_GE(b.center.z - b.size.z * 0.5f, lot.min_z) << "building " << i;
        EXPECT_LE(b.center.z + b.size.z * 0.5f, lot.max_z) << "building " << i;
        EXPECT_GT(b.size.y, 5.0f) << "building " << i;
        for (std::size_t j = i + 1; j < city().buildings.size(); ++j)
            EXPECT_FALSE(overlaps(b, city().buildings[j])) << "buildings " << i << " and " << j;
    }
}

TEST(CityLayout, GroundQueriesTellRoadSidewalkLotAndOutside) {
    const BlockRect block = city().block(2, 3);
    const BlockRect lot   = city().lot(2, 3);
    struct Case {
        const char* what;
        Vec3        at;
        bool        road, sidewalk;
    };
    // The rows pin down the borders: half a road width from the centre line is still road, 0.01
    // more is sidewalk, and 0.01 inside a lot is neither. The shift of 20 along z takes the edge
    // points away from the crossing, so that the road running the other way does not decide the
    // answer.
    const Case cases[] = {
        {"a crossing", city().intersection(3, 3), true, false},
        {"a road's edge", city().intersection(3, 3) + Vec3(city().road_width * 0.5f, 0, 20), true, false},
        {"just past a road's edge", city().intersection(3, 3) + Vec3(city().road_width * 0.5f + 0.01f, 0, 20), false, true},
        {"a sidewalk's middle", {block.min_x + 1.5f, 0, block.center().z}, false, true},
        {"a lot's middle", lot.center(), false, false},
        {"just inside a lot", {lot.min_x + 0.01f, 0, lot.center().z}, false, false},
        {"beyond the outer road", city().intersection(0, 0) - Vec3(city().road_width, 0, 0), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(city().on_road(c.at), c.road) << c.what;
        EXPECT_EQ(city().on_sidewalk(c.at), c.sidewalk) << c.what;
    }
}

TEST(CityLayout, NamedPlacesExistOnRoadsOrSidewalksAndMissionsAreSpreadOut) {
    std::vector<std::string> names = {"player_spawn", "car_spawn", "heli_pad", "vehicle_area", "bike_spawn", "cycle_spawn",
                                      "door", "parked_car"};
    for (int k = 0; k < 4; ++k) names.push_back("car_spawn[" + std::to_string(k) + "]");
    std::vector<Vec3> missions;
    for (int k = 0; k < 5; ++k) names.push_back("mission_start[" + std::to_string(k) + "]");
    for (int k = 0; k < 4; ++k) names.push_back("mission_target[" + std::to_string(k) + "]");
    for (const std::string& name : names) {
        const auto* place = city().find_place(name);
        ASSERT_NE(place, nullptr) << name;
        EXPECT_FALSE(city().inside_building(place->position, 1.0f)) << name;
        if (name == "heli_pad")
            EXPECT_TRUE(city().in_park(place->position));
        else
            EXPECT_TRUE(city().on_road(place->position) || city().on_sidewalk(place->position)) << name;
        // Starts and targets go into one list, so a target has to keep its distance from the
        // starts too: 9 points, 36 pairs.
        if (name.starts_with("mission_")) missions.push_back(place->position);
    }
    for (std::size_t i = 0; i < missions.size(); ++i)
        for (std::size_t j = i + 1; j < missions.size(); ++j)
            EXPECT_GE(engine::distance(missions[i], missions[j]), city().pitch() - 1e-3f) << "missions " << i << " and " << j;
}

class CityLayoutLog : public testing_support::EngineTest {};

TEST_F(CityLayoutLog, UnknownPlaceLogsAnErrorAndGivesTheCentre) {
    // Unlike find_place, whose pointer the test above checks for null, this call gives a position
    // even for an unknown name, so the error in the log is what tells the mistake from a real
    // place.
    const Vec3 at = city().place_position("nowhere");
    EXPECT_TRUE(logged("no place named \"nowhere\"", engine::LogLevel::error));
    EXPECT_LT(engine::distance(at, city().extent().center()), 1e-3f);
}

// Loops that shared a road would send their cars into each other at the joins.
TEST(CityLayout, TrafficLoopsKeepARoadWidthApart) {
    ASSERT_GE(city().traffic_loops.size(), std::size_t(3));
    // Each pair of loops is tried in all four combinations of driving direction, since the two
    // directions of a loop run along different lines; three loops give 3 pairs and 12 comparisons.
    for (std::size_t i = 0; i < city().traffic_loops.size(); ++i)
        for (std::size_t j = i + 1; j < city().traffic_loops.size(); ++j)
            for (bool a : {true, false})
                for (bool b : {true, false})
                    EXPECT_GE(closest_approach(scenes::city::lane_points(city(), city().traffic_loops[i], a),
                                               scenes::city::lane_points(city(), city().traffic_loops[j], b)),
                              city().road_width)
                        << "loops " << i << " and " << j;
}

// Right-hand traffic: every straight lane piece runs lane_offset to the right of a road's centre
// line, so the two directions of a loop never share a side of the road.
TEST(CityLayout, LanesKeepToTheRightOfTheCentreLine) {
    // Measures the distance to the nearest line of the grid, on either side of it. With spacing 50
    // and first 0, a value of 151 is 3.02 spacings along, 0.02 off a line, so 1 away and refused.
    const auto on_grid_line = [](float value, float first, float spacing) {
        const float along = (value - first) / spacing;
        return std::fabs(along - std::round(along)) * spacing < 1e-3f;
    };
    for (const auto& loop : city().traffic_loops)
        for (bool clockwise : {true, false}) {
            const auto points = scenes::city::lane_points(city(), loop, clockwise);
            ASSERT_EQ(points.size(), std::size_t(8));
            for (std::size_t k = 0; k < points.size(); ++k) {
                const Vec3 from = points[k], to = points[(k + 1) % points.size()];
                EXPECT_TRUE(city().on_road(from)) << "lane point " << k;
                const Vec3 heading = glm::normalize(to - from);
                // A diagonal at 45 degrees has both parts near 0.71 and is skipped, since it
                // follows no centre line. A straight piece has one part near 1 and goes on to the
                // check.
                if (std::fabs(heading.x) < 0.99f && std::fabs(heading.z) < 0.99f) continue;  // a cut corner
                // Right of the heading is the heading turned 90 degrees clockwise seen from above.
                const Vec3 right{heading.z, 0, -heading.x};
                // Steps back from the lane to the road's centre line. Heading along +z, right is
                // +x, so a lane at line + lane_offset comes back to the line; a lane on the left
                // would land two offsets away from it.
                const Vec3 centre = (from + to) * 0.5f - right * city().lane_offset;
                // A road running along z keeps a fixed x, so x is the value compared with the
                // grid; for a road along x it is z.
                const bool along_z = std::fabs(heading.z) > 0.99f;
                EXPECT_TRUE(along_z ? on_grid_line(centre.x, city().origin.x, city().pitch())
                                    : on_grid_line(centre.z, city().origin.z, city().pitch()))
                    << (clockwise ? "clockwise" : "anticlockwise") << " lane piece " << k;
            }
        }
}
