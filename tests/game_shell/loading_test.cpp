// The loading screen: the bar's fixed rate, its text, and activation only with a full bar and a
// load held at 0.9.
#include <memory>
#include <string>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/loading.h"
#include "tests/game_shell/shell_fixture.h"

namespace shell_tests {
namespace {

TEST(LoadingText, PercentWithoutDecimalsInTheSizeTag) {
    struct Case {
        float       fill;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "<size=100>0%</size>"},     {0.5f, "<size=100>50%</size>"},
        {0.125f, "<size=100>13%</size>"},  // a half rounds away from zero
        {0.304f, "<size=100>30%</size>"},  {0.996f, "<size=100>100%</size>"},
        {1.0f, "<size=100>100%</size>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Loading::percent_text(c.fill), c.text) << c.fill;
}

class LoadingTest : public ShellTest {
protected:
    // The ad facade is a member declared before the screen and is built first, so it already
    // exists when the loading component is created.
    LoadingTest() : ads(engine()) {
        engine::Engine::BuildScope scope(engine());
        screen                = make("loading").add<Loading>();
        screen->loadingScreen = panel("loading panel");
        auto& bar             = make("bar").add<engine::Image>();
        bar.type              = engine::ImageType::filled;
        screen->loadingSlider = bar;
        screen->loadingText   = make("percent").add<engine::Text>();
    }
    float fill() const { return screen->loadingSlider->fill_amount(); }

    // The component belongs to the old scene, so this turns false once the new scene has replaced
    // it.
    bool screen_alive() const { return bool(screen); }

    AdWatch              ads;
    engine::Ref<Loading> screen;
};

TEST_F(LoadingTest, EmptyBarFillsAtThreeTenthsASecondAndLetsTheCityInWhenFull) {
    screen->loadingSlider->set_fill_amount(0);
    // A stopped clock, as a paused game might leave it; Scene() has to set the scale back to 1.
    engine::set_time_scale(0);
    screen->Scene("gameplay");
    EXPECT_TRUE(shown(screen->loadingScreen));
    EXPECT_DOUBLE_EQ(engine().time().time_scale(), 1);
    EXPECT_TRUE(ads.banner_shown(2));
    EXPECT_EQ(ads.interstitials(), 1);
    EXPECT_EQ(screen->background_load(), nullptr) << "nothing loads in the calling frame";

    run_seconds(1);
    ASSERT_NE(screen->background_load(), nullptr);
    // One second at 0.3 a second gives 0.3. The margin of 0.011 is worth about 0.037 s of filling,
    // room for the frame in which the routine starts.
    EXPECT_NEAR(fill(), 0.3f, 0.011f);
    EXPECT_EQ(screen->loadingText->text, Loading::percent_text(fill()));
    EXPECT_FLOAT_EQ(screen->background_load()->progress(), 0.9f) << "the scene is ready long before the bar";
    EXPECT_FALSE(screen->background_load()->allow_activation);

    // At 3.2 s the bar stands near 0.96, and it is full at 1 / 0.3 = 3.33 s. The two checks sit on
    // either side of that moment.
    run_seconds(2.2);  // 3.2 s: the bar just short of full
    EXPECT_LT(fill(), 1);
    EXPECT_EQ(active_scene(), "test");
    run_seconds(0.2);  // 3.4 s: the bar filled at 3.33 s
    EXPECT_EQ(active_scene(), "gameplay");
    EXPECT_FALSE(screen_alive());
}

TEST_F(LoadingTest, FullBarLetsTheSceneInAsSoonAsTheLoadIsReady) {
    screen->loadingSlider->set_fill_amount(1);
    screen->Scene("gameplay");
    int frames = 0;
    // The limit of ten frames turns a load that never activates into a failed check instead of an
    // endless loop.
    while (active_scene() != "gameplay" && frames < 10) {
        run_frames(1);
        ++frames;
    }
    EXPECT_EQ(active_scene(), "gameplay");
    EXPECT_LE(frames, 4) << "one frame of waiting, the engine's preparation, then activation";
}

}  // namespace
}  // namespace shell_tests
