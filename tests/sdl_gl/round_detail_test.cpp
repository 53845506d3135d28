#include <gtest/gtest.h>

#include "engine/platform/sdl_gl/round_detail.h"

namespace {

using engine::Mesh;
using engine::Vec3;
using engine::gl::RoundDetail;

TEST(RoundDetailTest, SidesGrowWithTheRadiusOnScreen) {
    struct Case {
        float radius_px;
        int   sides;
    };
    for (const Case c : {Case{0.5f, 8}, Case{1.25f, 8}, Case{2.0f, 12}, Case{2.85f, 12}, Case{4.0f, 16}, Case{5.1f, 16},
                         Case{6.0f, 24}, Case{300.0f, 24}})
        EXPECT_EQ(RoundDetail::sides_for(c.radius_px), c.sides) << "radius " << c.radius_px << " px";
}

TEST(RoundDetailTest, SmallSpheresAndCapsulesGetCoarserCopiesOthersTheirOwnMesh) {
    const RoundDetail detail;
    const auto sphere = Mesh::sphere(), capsule = Mesh::capsule(), cylinder = Mesh::cylinder(), cube = Mesh::cube();
    const Vec3 unit(1, 1, 1);
    // A unit sphere (radius 0.5) at 2 pixels a unit is one pixel in radius: the coarsest copy.
    const auto& far_sphere = detail.for_view(sphere, unit, 2);
    ASSERT_NE(far_sphere, sphere);
    EXPECT_LT(far_sphere->triangle_count(), sphere->triangle_count() / 4);
    EXPECT_EQ(far_sphere->name, "Sphere");
    EXPECT_NE(detail.for_view(capsule, unit, 2), capsule);
    // Near, or stretched along one axis so that its outline is large: the full mesh.
    EXPECT_EQ(detail.for_view(sphere, unit, 40), sphere);
    EXPECT_EQ(detail.for_view(sphere, {0.1f, 0.1f, 30}, 2), sphere);
    // Cylinders, other shapes and an edited sphere keep what they are.
    EXPECT_EQ(detail.for_view(cylinder, unit, 2), cylinder);
    EXPECT_EQ(detail.for_view(cube, unit, 2), cube);
    auto edited = Mesh::sphere();
    edited->indices.resize(edited->indices.size() - 3);
    EXPECT_EQ(detail.for_view(edited, unit, 2), edited);
    const std::shared_ptr<Mesh> none;
    EXPECT_EQ(detail.for_view(none, unit, 2), none);
}

TEST(RoundDetailTest, CoarseCopiesKeepTheFullMeshesBounds) {
    const RoundDetail detail;
    for (const auto& full : {Mesh::sphere(), Mesh::capsule()}) {
        const auto& coarse = detail.for_view(full, {1, 1, 1}, 1);
        ASSERT_NE(coarse, full);
        EXPECT_NEAR(coarse->bounds().max.y, full->bounds().max.y, 1e-5f) << full->name;
        EXPECT_NEAR(coarse->bounds().min.y, full->bounds().min.y, 1e-5f) << full->name;
        EXPECT_TRUE(coarse->valid()) << full->name;
    }
}

}  // namespace
