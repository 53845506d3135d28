/*
 * Draws small 3D scenes in a real window and judges the renderer by the pixels that come out. A
 * test sets up sky, ground, cubes and cameras through the window fixture, draws a frame and
 * compares colours at chosen places, with margins rather than exact values so that shading may
 * vary a little. Some tests also read the window's counters or a texture's frame stamp. Picture
 * rows count from the top, so a small y is sky and a large y is ground.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sky_settings.h"
#include "tests/support/window/window_fixture.h"

namespace {

using testing_support::WindowTest;
using testing_support::colour_distance;
using testing_support::distinct_colours;

class SceneDrawingTest : public WindowTest {
protected:
    // Kept as a member because the scene's sky settings share this very material: a test can
    // change it between two frames and see the drawn sky change.
    std::shared_ptr<engine::Material> sky_ = std::make_shared<engine::Material>("test sky", "sky");

    void make_sky() {
        sky_->set_color(engine::Material::kColour, {0.2f, 0.4f, 0.9f, 1});
        make("sky").add<engine::SkySettings>().material = sky_;
    }
};

TEST_F(SceneDrawingTest, SkyGroundAndCubeAreDrawnApart) {
    make_sky();
    make_ground({0.25f, 0.55f, 0.2f, 1});
    make_cube({0, 0.5f, 0}, {0.9f, 0.1f, 0.1f, 1});
    make_camera({0, 2, -6}, {0, 0.5f, 0});
    const auto picture = frame();
    // The camera looks straight at the cube's middle, so the cube covers the centre of the window.
    // Five pixels from the top edge only sky is left, and five from the bottom only ground.
    const auto sky     = picture.at(kWidth / 2, 5);
    const auto ground  = picture.at(kWidth / 2, kHeight - 5);
    const auto cube    = picture.at(kWidth / 2, kHeight / 2 + 10);
    EXPECT_GT(colour_distance(sky, ground), 60) << "sky and ground look alike";
    EXPECT_GT(sky.b, sky.g) << "the sky is bluish";
    EXPECT_GT(ground.g, ground.r) << "the ground keeps its green";
    EXPECT_GT(cube.r, cube.g + 60) << "the red cube is in the middle of the view";
    EXPECT_GT(distinct_colours(picture), 20) << "the picture is nearly one colour";
}

// Drawn into fewer pixels, the world is stretched over the whole screen with its places and
// colours; a scale out of range is brought into it (0 to a quarter, not-a-number to full size).
TEST_F(SceneDrawingTest, WorldDrawnSmallerIsStretchedOverTheWholeScreen) {
    make_sky();
    make_ground({0.25f, 0.55f, 0.2f, 1});
    make_cube({0, 0.5f, 0}, {0.9f, 0.1f, 0.1f, 1});
    make_camera({0, 2, -6}, {0, 0.5f, 0});
    // The smaller pictures first, so that no full-size one is left on the screen under them.
    std::vector<engine::ScreenPicture> small;
    for (const float scale : {0.5f, 0.0f}) {
        // The scale must be set before the frame it is meant for. The second round asks for 0,
        // which is why the value read after the loop is a quarter.
        window().set_world_scale(scale);
        small.push_back(frame());
    }
    EXPECT_FLOAT_EQ(window().world_scale(), 0.25f);
    window().set_world_scale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(window().world_scale(), 1.0f);
    const auto full = frame();
    // Corners are included because a small picture that was not stretched, or was stretched from
    // the wrong edge, would go wrong there first. The last place lies on the cube and shows that
    // the middle has not shifted.
    const std::pair<int, int> places[] = {{kWidth / 2, 5},  {kWidth - 5, 5},  {5, kHeight - 5},
                                          {kWidth - 5, kHeight - 5}, {kWidth / 2, kHeight / 2 + 10}};
    for (std::size_t i = 0; i < small.size(); ++i)
        for (auto [x, y] : places)
            EXPECT_LT(colour_distance(full.at(x, y), small[i].at(x, y)), 16) << "picture " << i << " at " << x << "," << y;
}

TEST_F(SceneDrawingTest, CubeLitFacesDifferFromShadedFaces) {
    make_cube({0, 0, 0}, {0.8f, 0.8f, 0.8f, 1}, 2);
    make_camera({4, 4, -4}, {0, 0, 0});
    const auto picture = frame();
    // Seen from a corner, the three visible faces catch the light differently.
    const auto top   = picture.at(kWidth / 2, kHeight / 2 - 60);
    const auto left  = picture.at(kWidth / 2 - 40, kHeight / 2 + 40);
    const auto right = picture.at(kWidth / 2 + 40, kHeight / 2 + 40);
    EXPECT_GT(std::max({colour_distance(top, left), colour_distance(top, right), colour_distance(left, right)}), 20);
}

TEST_F(SceneDrawingTest, SeeThroughBodiesBlendOverTheSky) {
    make_sky();
    make_cube({0, 1, 0}, {1, 0, 0, 0.5f}, 2);
    make_camera({0, 1, -5}, {0, 1, 0});
    const auto picture = frame();
    // The centre ray passes through the cube, while the sample at x = 10 lies well beside it and
    // gives the plain sky of the same row to compare with.
    const auto through = picture.at(kWidth / 2, kHeight / 2);
    const auto sky     = picture.at(10, kHeight / 2);
    // Red glass keeps the red and halves the sky's green and blue.
    EXPECT_LT(int(through.g), int(sky.g) - 40) << "the red glass is missing";
    EXPECT_GT(int(through.r), int(through.g) + 40);
    EXPECT_GT(int(through.b), 60) << "the sky does not show through";
}

TEST_F(SceneDrawingTest, SkyRotationTurnsTheSky) {
    make_sky();
    make_camera({0, 1, 0}, {0, 1.5f, 10});
    const auto before = frame();
    // Only the material is changed between the two frames; camera and scene stay as they were, so
    // any difference comes from the rotation.
    sky_->set_float("_Rotation", 90);
    const auto after = frame();
    double diff = 0;
    // Every fourth pixel of one row is compared and the differences are summed. In a window 640
    // pixels wide that is 160 samples, so a sum of 200 needs an average of just 1.25 each.
    for (int x = 0; x < kWidth; x += 4) diff += colour_distance(before.at(x, kHeight / 3), after.at(x, kHeight / 3));
    EXPECT_GT(diff, 200) << "turning the sky changed nothing along the horizon band";
}

TEST_F(SceneDrawingTest, FogFadesFarObjectsTowardsTheHorizon) {
    make_sky();
    make_cube({0, 0, 8}, {0.05f, 0.05f, 0.05f, 1}, 2);
    make_cube({120, 0, 400}, {0.05f, 0.05f, 0.05f, 1}, 40);
    auto& cam = make_camera({0, 0, 0}, {0, 0, 10});
    // The far plane has to lie beyond the cube 400 units ahead, or the cube would be clipped away
    // instead of fogged.
    cam.get<engine::Camera>()->far_plane = 1000;
    const auto picture = frame();
    const auto near_cube = picture.at(kWidth / 2, kHeight / 2);
    EXPECT_LT(testing_support::luminance(near_cube), 40) << "a near dark cube stays dark";
    // The far cube, as dark as the near one, sits right of the centre; the fog lifts it towards
    // the horizon's colour.
    const auto far_cube = picture.at(kWidth / 2 + 72, kHeight / 2);
    EXPECT_GT(testing_support::luminance(far_cube), 100);
}

TEST_F(SceneDrawingTest, CamerasDrawByDepthIntoTheirViewports) {
    make_ground({0.2f, 0.6f, 0.2f, 1});
    auto& main = make_camera({0, 5, -10}, {0, 0, 0});
    main.get<engine::Camera>()->depth = 0;
    // The target is a hair off the point straight below, since a view exactly along the vertical
    // would leave the camera's up direction undefined.
    auto& corner = make_camera({0, 30, 0}, {0, 0, 0.01f});
    auto* c      = corner.get<engine::Camera>();
    c->depth     = 1;
    // Viewports are shares of the window counted from the bottom left, so this is the top right
    // quarter of each side. Its centre is at 7/8 of the width and, counted from the top, 1/8 of
    // the height.
    c->set_viewport({0.75f, 0.75f, 0.25f, 0.25f});
    make_cube({0, 0.5f, 0}, {1, 1, 0, 1}, 3);
    const auto picture = frame();
    // The top-down corner view shows the yellow cube at its centre.
    const auto corner_centre = picture.at(kWidth * 7 / 8, kHeight / 8);
    EXPECT_GT(corner_centre.r, 180);
    EXPECT_GT(corner_centre.g, 180);
    EXPECT_LT(corner_centre.b, 80);
    EXPECT_EQ(window().counters().cameras, 2);
}

TEST_F(SceneDrawingTest, CameraWithTargetDrawsIntoItsTexture) {
    auto target = std::make_shared<engine::RenderTexture>("minimap test", 64, 64);
    auto& cam   = make_camera({0, 20, 0}, {0, 0, 0.01f});
    auto* c     = cam.get<engine::Camera>();
    c->target   = target;
    c->clear_colour = {1, 0, 1, 1};
    run_frames(2);
    // The texture carries the number of the frame that last drew it; equality with the current
    // count proves that the target was drawn in the latest frame too, not just once.
    EXPECT_EQ(target->drawn_frame, engine().time().frame_count());
}

TEST_F(SceneDrawingTest, BlobShadowDarkensTheGroundUnderABody) {
    make_ground({0.7f, 0.7f, 0.7f, 1});
    auto& floating = make_cube({0, 0.5f, 0}, {0.7f, 0.7f, 0.7f, 1});
    floating.transform.set_local_scale({1, 1, 1});
    make_camera({0, 6, -0.01f}, {0, 0, 0});
    auto lit = frame();
    // From 6 units up, with a view 60° high, a ground unit is about 52 pixels. The cube's top
    // reaches 31 pixels from the middle, so 42 is open ground close to its foot and 110 is about
    // two units away, clear of the blob.
    const auto beside = lit.at(kWidth / 2 + 110, kHeight / 2);
    const auto under  = lit.at(kWidth / 2 + 42, kHeight / 2);
    EXPECT_LT(testing_support::luminance(under) + 15, testing_support::luminance(beside)) << "no blob around the cube's foot";
    EXPECT_GE(window().counters().shadows, 1);
}

}  // namespace
