// The splash sequence: the video, five pictures, and the load of "Loading" 10.5 s after the start.
#include <vector>

#include "engine/core/time.h"
#include "game/shell/splash.h"
#include "tests/game_shell/shell_fixture.h"

namespace shell_tests {
namespace {

class SplashTest : public ShellTest {
protected:
    splash* build() {
        engine::Engine::BuildScope scope(engine());
        auto& s        = make("splash").add<splash>();
        s.video_splash = panel("video");
        s.splash0      = panel("picture0");
        s.splash1      = panel("picture1");
        s.splash2      = panel("picture2");
        s.splash3      = panel("picture3");
        s.splash4      = panel("picture4");
        return &s;
    }
};

TEST_F(SplashTest, VideoThenFivePicturesThenLoadingAtTenAndAHalfSeconds) {
    engine::set_time_scale(0.5);  // left over from another scene: the start step sets 1
    splash* s = build();
    const std::vector<engine::Ref<engine::SceneObject>> order{s->video_splash, s->splash0, s->splash1,
                                                              s->splash2,      s->splash3, s->splash4};
    // The object shown just after each moment, 0.1 s clear of the switches at 3, 4.5, 6, 7.5 and 9 s.
    struct Moment {
        double seconds;
        int    shown;  // index into `order`
    };
    const Moment moments[] = {{0.1, 0}, {2.9, 0}, {3.1, 1}, {4.4, 1}, {4.6, 2}, {5.9, 2},
                              {6.1, 3}, {7.4, 3}, {7.6, 4}, {8.9, 4}, {9.1, 5}, {10.4, 5}};
    double now = 0;
    for (const auto& m : moments) {
        run_seconds(m.seconds - now);
        now = m.seconds;
        SCOPED_TRACE(m.seconds);
        for (int i = 0; i < int(order.size()); ++i) EXPECT_EQ(shown(order[std::size_t(i)]), i == m.shown);
        EXPECT_EQ(active_scene(), "test");
    }
    EXPECT_DOUBLE_EQ(engine().time().time_scale(), 1);
    EXPECT_EQ(engine().device().display_sleep_timeout, -1);
    run_seconds(0.2);
    EXPECT_EQ(active_scene(), "Loading");
}

}  // namespace
}  // namespace shell_tests
