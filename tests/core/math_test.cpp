// Point helpers shared by paths, lanes and the road graph.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/math.h"

using namespace engine;

namespace {

TEST(ClosestOnSegment, ClampsToTheEndsAndCopesWithAPoint) {
    struct Case {
        Vec3 p, a, b, expected;
    };
    const Case cases[] = {
        {{5, 3, 0}, {0, 0, 0}, {10, 0, 0}, {5, 0, 0}},    // projects inside
        {{-4, 1, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}},   // before the start
        {{14, -2, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}}, // past the end
        {{7, 7, 7}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},     // no length
    };
    for (const auto& c : cases) {
        const Vec3 got = closest_on_segment(c.p, c.a, c.b);
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
        EXPECT_FLOAT_EQ(got.z, c.expected.z);
    }
}

TEST(NearestIndex, PicksTheNearestTheFirstOfEqualsAndNoneOfNone) {
    const std::vector<Vec3> points{{0, 0, 10}, {3, 0, 0}, {-3, 0, 0}, {0, 0, 1}};
    auto at = [&](int i) { return points[std::size_t(i)]; };
    EXPECT_EQ(nearest_index(int(points.size()), Vec3(0, 0, 2), at), 3);
    EXPECT_EQ(nearest_index(int(points.size()), Vec3(0, 0, -20), at), 1);  // 1 and 2 are equally near
    EXPECT_EQ(nearest_index(0, Vec3(0, 0, 0), at), -1);
}

}  // namespace
