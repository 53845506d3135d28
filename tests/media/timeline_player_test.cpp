// Timeline players: a restart on every activation, object switches at their times, captions,
// the camera path and the end of the timeline.
#include "engine/media/timeline_player.h"
#include "tests/support/fixture.h"

using testing_support::EngineTest;
using namespace engine;

namespace {
// The references stay valid as long as the test's scene objects do. The captions and the finished
// count are filled by the player's callbacks, in the order they arrive.
struct CutScene {
    SceneObject&    root;
    SceneObject&    actor;
    SceneObject&    camera;
    TimelinePlayer& player;
    std::vector<std::string> captions;
    int             finished = 0;
};

// A 4-second scene: the "Actor" child is on from 1 to 3 s, two captions, a camera moving +10 on X.
std::unique_ptr<CutScene> make_cut_scene(SceneObject& root, SceneObject& camera) {
    auto& actor = root.add_child("Actor");
    // The root goes inactive before the player is added, so the timeline starts when a test
    // activates the root and not during setup.
    root.set_active(false);
    auto timeline = std::make_shared<Timeline>("intro", 4.0);
    // The two captions leave a gap from 1.5 to 2 s, which must show as an empty text. The camera's
    // x is 10 * t / 4, for example 8.75 at 3.5 s.
    timeline->switch_object("Actor", 1, 3)
        .caption("Hello", 0.5, 1.5)
        .caption("Go!", 2, 3)
        .camera_key(0, {0, 0, 0}, identity_rotation())
        .camera_key(4, {10, 0, 0}, euler({0, 90, 0}));
    auto& player = root.add<TimelinePlayer>();
    // The callbacks below keep the raw address of this struct, so it lives on the heap, where
    // returning the pointer does not move it. The braces are there because it is an aggregate,
    // which make_unique could not fill before C++20.
    auto  scene  = std::unique_ptr<CutScene>(new CutScene{root, actor, camera, player, {}, 0});
    player.timeline = timeline;
    player.camera   = Ref<SceneObject>(camera);
    CutScene* s     = scene.get();
    player.caption_text = [s](const std::string& text) { s->captions.push_back(text); };
    player.on_finished.add([s] { ++s->finished; });
    return scene;
}
}  // namespace

TEST_F(EngineTest, TimelineSwitchesObjectsAndShowsCaptionsAtTheirTimes) {
    auto  s = make_cut_scene(make("cutscene"), make("camera"));
    EXPECT_FALSE(s->player.is_playing());
    s->root.set_active(true);
    EXPECT_TRUE(s->player.is_playing());
    EXPECT_FALSE(s->actor.active_self());  // off until its time

    struct Step {
        double      until;
        bool        actor_on;
        std::string caption;
    };
    // Each time lies between two switches, not on one, so a frame of rounding cannot change the
    // result.
    for (const Step& step : {Step{0.75, false, "Hello"}, Step{1.25, true, "Hello"}, Step{1.75, true, ""},
                             Step{2.5, true, "Go!"}, Step{3.5, false, ""}}) {
        // Running the difference to the player's own time keeps the steps absolute, so errors do
        // not add up.
        run_seconds(step.until - s->player.time());
        SCOPED_TRACE(step.until);
        EXPECT_EQ(s->actor.active_self(), step.actor_on);
        EXPECT_EQ(s->captions.back(), step.caption);
    }
    // The first empty text comes from the start at time 0; the others close a caption. A caption
    // is reported when it changes, not once per frame.
    EXPECT_EQ(s->captions, (std::vector<std::string>{"", "Hello", "", "Go!", ""}));
    EXPECT_NEAR(s->camera.transform.position().x, 8.75f, 0.01f);
    EXPECT_EQ(s->finished, 0);

    // 4.5 s is past the end: the camera rests on its last key and the callback has fired once.
    // Another second must not fire it again.
    run_seconds(1);
    EXPECT_FALSE(s->player.is_playing());
    EXPECT_EQ(s->finished, 1);
    EXPECT_NEAR(s->camera.transform.position().x, 10, 1e-4);
    run_seconds(1);
    EXPECT_EQ(s->finished, 1);
}

TEST_F(EngineTest, TimelineRestartsOnEveryActivationAndStopsWhenDeactivated) {
    auto s = make_cut_scene(make("cutscene"), make("camera"));
    s->root.set_active(true);
    // At 2 s the actor is on and the camera is at x = 5, so the restart has both to undo.
    run_seconds(2);
    EXPECT_TRUE(s->actor.active_self());

    s->root.set_active(false);
    EXPECT_FALSE(s->player.is_playing());
    const double stopped_at = s->player.time();
    run_seconds(1);
    EXPECT_DOUBLE_EQ(s->player.time(), stopped_at);

    s->root.set_active(true);
    EXPECT_TRUE(s->player.is_playing());
    EXPECT_DOUBLE_EQ(s->player.time(), 0);
    EXPECT_FALSE(s->actor.active_self());  // back to the state at time 0
    EXPECT_NEAR(s->camera.transform.position().x, 0, 1e-4);
    run_seconds(4);
    // The run cut short at 2 s does not count as finished; this one call comes from the full
    // second run.
    EXPECT_EQ(s->finished, 1);
}

TEST_F(EngineTest, TimelineSwitchesByRefAndWarnsOnceAboutAMissingPath) {
    auto& root  = make("cutscene");
    auto& other = make("outside");
    root.set_active(false);
    auto timeline = std::make_shared<Timeline>("outro", 2.0);
    // The first switch names an object outside the root, which a child path could not reach. The
    // second path matches no child, and its 2 s window spans many frames in which a repeated
    // warning would show.
    timeline->switch_object(other, 0, 1).switch_object("Nobody", 0, 2);
    auto& player    = root.add<TimelinePlayer>();
    player.timeline = timeline;
    root.set_active(true);
    EXPECT_TRUE(other.active_self());
    run_seconds(1.5);
    EXPECT_FALSE(other.active_self());
    auto warnings = log().captured();
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const LogLine& l) { return l.text.find("\"Nobody\"") != std::string::npos; }),
              1);
}

TEST_F(EngineTest, PlayerWithoutTimelineDoesNothing) {
    auto& root   = make("cutscene");
    auto& player = root.add<TimelinePlayer>();
    run_frames(3);
    EXPECT_FALSE(player.is_playing());
    // Activation is what starts a timeline, so it is tried as well as plain frames.
    root.set_active(false);
    root.set_active(true);
    EXPECT_FALSE(player.is_playing());
}
