// The pictures made in code: each name the screens use is there, the profile's four avatars and
// four flags differ from one another, icons keep their corners clear, and a scene that holds
// them keeps them through a release of unused assets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/assets.h"
#include "scenes/ui_art.h"
#include "tests/support/fixture.h"

namespace {

class UiArtTest : public testing_support::EngineTest {};

// Share of pixels that differ between two pictures of the same size.
double difference(const engine::Texture& a, const engine::Texture& b) {
    int differ = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) differ += !(a.pixel(x, y) == b.pixel(x, y));
    return double(differ) / double(a.width * a.height);
}

TEST_F(UiArtTest, EveryPictureIsMadeAndEachChoiceLooksDifferent) {
    scenes::make_ui_art();
    std::vector<std::string> names{"coin", "chest", "star", "spinner", "choice_mark", "streetline_logo", "menu_background"};
    for (const char* family : {"avatar_", "flag_"})
        for (int i = 0; i < 4; ++i) names.push_back(family + std::to_string(i));
    for (int i = 0; i < scenes::kSplashSlides; ++i) names.push_back("splash" + std::to_string(i));
    for (const std::string& name : names) {
        auto t = engine::assets().texture(name);
        ASSERT_TRUE(t) << name;
        EXPECT_GT(t->width * t->height, 0) << name;
    }
    for (const char* family : {"avatar_", "flag_", "splash"})
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j) {
                auto a = engine::assets().texture(family + std::to_string(i));
                auto b = engine::assets().texture(family + std::to_string(j));
                EXPECT_GT(difference(*a, *b), 0.1) << family << i << " and " << family << j << " look alike";
            }
    const auto coin = engine::assets().texture("coin");
    EXPECT_EQ(coin->pixel(0, 0).a, 0) << "the coin's corner is not clear";
    EXPECT_EQ(coin->pixel(64, 64).a, 255);
}

TEST_F(UiArtTest, AHoldingSceneKeepsItsPicturesThroughAReleaseOfUnusedAssets) {
    auto& holder = make("canvas");
    scenes::hold_ui_art(holder);
    engine::assets().release_unused();
    EXPECT_TRUE(engine::assets().texture("avatar_2"));
    engine().destroy(holder);
    run_frames(1);
    engine::assets().release_unused();
    EXPECT_FALSE(engine::assets().texture("avatar_2")) << "pictures stay after their scene went";
}

}  // namespace
