// Tween values along a run, restarts, delays, repeats, time modes and completion.
#include <vector>

#include "engine/core/engine.h"
#include "kits/tween/easing.h"
#include "kits/tween/tween.h"
#include "engine/ui/image.h"
#include "tests/support/fixture.h"

using kits::tween::ease;
using kits::tween::Easing;
using kits::tween::Repeat;
using kits::tween::Tween;
using kits::tween::TweenTarget;

namespace {

TEST(Easing, CurvesStartAtZeroEndAtOneAndBendAsNamed) {
    struct Case {
        Easing easing;
        float  quarter;
        float  half;
    };
    // The quadratic rows can be checked by hand at a quarter: in is 0.25² = 0.0625, out is 1 -
    // 0.75² = 0.4375, and in-out is 2 × 0.25² = 0.125.
    const Case cases[] = {
        {Easing::linear, 0.25f, 0.5f},
        {Easing::ease_in_quad, 0.0625f, 0.25f},
        {Easing::ease_out_quad, 0.4375f, 0.75f},
        {Easing::ease_in_out_quad, 0.125f, 0.5f},
        {Easing::out_back, 0.8174f, 1.0877f},  // overshoots past the end before settling
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.easing));
        EXPECT_NEAR(ease(c.easing, 0), 0, 1e-6);
        EXPECT_NEAR(ease(c.easing, 0.25f), c.quarter, 1e-3);
        EXPECT_NEAR(ease(c.easing, 0.5f), c.half, 1e-3);
        EXPECT_NEAR(ease(c.easing, 1), 1, 1e-6);
        EXPECT_NEAR(ease(c.easing, 2), 1, 1e-6) << "progress is clamped";
    }
}

class TweenTest : public testing_support::EngineTest {
protected:
    // Makes a tween on an object of its own, so several in one test do not share a transform. The
    // four end values differ, which shows up a mixed-up component. The float setter gets x, so
    // with the default easing the value is 10 times the seconds run.
    Tween& make_tween(TweenTarget target = TweenTarget::float_setter) {
        auto& t        = make("tweened").add<Tween>();
        t.target       = target;
        t.from         = {0, 0, 0, 0};
        t.to           = {10, 20, 30, 40};
        t.duration     = 1;
        // Each tween made here writes to the same field, so a test that runs two float tweens
        // gives one of them another setter.
        t.float_setter = [this](float v) { value = v; };
        return t;
    }
    // Lies outside the 0 to 10 run, so a check for 0 passes only once the setter has been called.
    float value = -1;
};

TEST_F(TweenTest, ValuesAtStartMiddleAndEnd) {
    auto& t = make_tween();
    int   completions = 0;
    t.add_on_complete([&] { ++completions; });
    t.play();
    // No frame has run yet, so the value comes from play itself.
    EXPECT_FLOAT_EQ(value, 0) << "play puts the start value in place at once";
    run_seconds(0.5);
    EXPECT_NEAR(value, 5, 1e-3);
    EXPECT_TRUE(t.playing());
    EXPECT_EQ(completions, 0);
    // This takes the total to 1.1 s, past the 1 s duration, so a value that was not held at the
    // end would come out near 11.
    run_seconds(0.6);
    EXPECT_FLOAT_EQ(value, 10) << "ends exactly on the end value";
    EXPECT_FALSE(t.playing());
    // More time after the end shows that completion is reported once and not on each later frame.
    run_seconds(0.5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, PlayRestartsFromTheBeginning) {
    auto& t = make_tween();
    t.play();
    run_seconds(0.75);
    t.play();
    EXPECT_FLOAT_EQ(value, 0);
    // A quarter second from a fresh start gives 2.5; a tween that had carried on from 0.75 s would
    // be at 10.
    run_seconds(0.25);
    EXPECT_NEAR(value, 2.5, 1e-3);
    run_seconds(1);
    t.play();  // after the end as well
    EXPECT_TRUE(t.playing());
    EXPECT_FLOAT_EQ(value, 0);
}

TEST_F(TweenTest, DelayHoldsTheStartValue) {
    auto& t = make_tween();
    t.delay = 0.5;
    t.play();
    run_seconds(0.45);
    EXPECT_FLOAT_EQ(value, 0);
    // The total is now 1 s, of which 0.5 s was delay, so the run is half done. The value moves 10
    // a second, so the tolerance of 0.2 allows 0.02 s, a little over one frame at 60 a second.
    run_seconds(0.55);
    EXPECT_NEAR(value, 5, 0.2);
}

TEST_F(TweenTest, TransformTargetsTakeTheFirstThreeComponents) {
    auto& scale    = make_tween(TweenTarget::local_scale);
    auto& position = make_tween(TweenTarget::local_position);
    engine::Vec3 seen{};
    auto& setter       = make_tween(TweenTarget::vec3_setter);
    setter.vec3_setter = [&](const engine::Vec3& v) { seen = v; };
    for (Tween* t : {&scale, &position, &setter}) t->play();
    run_seconds(2);
    // The fourth end value, 40, has no place in a Vec3 and is dropped.
    EXPECT_EQ(scale.transform().local_scale(), engine::Vec3(10, 20, 30));
    EXPECT_EQ(position.transform().local_position(), engine::Vec3(10, 20, 30));
    EXPECT_EQ(seen, engine::Vec3(10, 20, 30));
}

TEST_F(TweenTest, RepeatsRunOnWithoutCompleting) {
    auto& loop = make_tween();
    loop.repeat = Repeat::loop;
    float ping  = -1;
    auto& pong  = make_tween();
    pong.repeat       = Repeat::ping_pong;
    pong.float_setter = [&](float v) { ping = v; };
    int completions   = 0;
    loop.add_on_complete([&] { ++completions; });
    pong.add_on_complete([&] { ++completions; });
    loop.play();
    pong.play();
    // Both are 0.25 s into their second run: the loop is at 0.25 × 10 = 2.5, and the ping-pong is
    // on its way back at 10 - 2.5 = 7.5.
    run_seconds(1.25);
    EXPECT_NEAR(value, 2.5, 1e-3) << "a loop starts again from the start";
    EXPECT_NEAR(ping, 7.5, 1e-3) << "ping-pong runs back";
    run_seconds(1);
    EXPECT_NEAR(ping, 2.5, 1e-3) << "and forward again";
    EXPECT_TRUE(loop.playing());
    EXPECT_EQ(completions, 0);
    loop.stop();
    // A loop still running would reach 7.5 in this time.
    run_seconds(0.5);
    EXPECT_NEAR(value, 2.5, 1e-3) << "stop leaves the value where it is";
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeStandsStill) {
    auto& game = make_tween();
    float real = -1;
    auto& ui   = make_tween();
    ui.real_time    = true;
    ui.float_setter = [&](float v) { real = v; };
    game.play();
    ui.play();
    // Set after both have started, so the two tweens differ only in the clock they follow.
    engine::set_time_scale(0);
    // Game time does not advance at scale 0, so the wait is given in real seconds.
    engine().run_real_seconds(0.5);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_NEAR(real, 5, 1e-3);
}

TEST_F(TweenTest, PlayOnEnableRestartsEachEnabling) {
    auto& t          = make_tween();
    t.play_on_enable = true;
    // Switched off first, because the tween was already enabled when the flag was set and only a
    // new enabling can start it.
    t.set_enabled(false);
    EXPECT_FALSE(t.playing());
    t.set_enabled(true);
    EXPECT_TRUE(t.playing());
    run_seconds(2);
    EXPECT_FLOAT_EQ(value, 10);
    // Switching the whole object off and on counts as an enabling too, and the finished tween
    // starts over without a call to play.
    t.object().set_active(false);
    t.object().set_active(true);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_TRUE(t.playing());
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEnd) {
    auto& t    = make_tween();
    t.duration = 0;
    // A loop never completes by itself, so this shows that a zero duration wins over the repeat:
    // one jump to the end, one completion, then stopped.
    t.repeat   = Repeat::loop;
    int completions = 0;
    t.add_on_complete([&] { ++completions; });
    t.play();
    run_frames(1);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FALSE(t.playing());
    EXPECT_EQ(completions, 1);
}

}  // namespace

namespace {

// The helper fills only the float setter, so a tween aimed at the Vec3 setter has nothing to call.
TEST_F(TweenTest, TweenWithoutTargetSaysSoOnce) {
    auto& t = make_tween(TweenTarget::vec3_setter);
    t.play();
    run_seconds(2);
    t.play();
    EXPECT_TRUE(logged("its Vec3 setter is empty", engine::LogLevel::error));
    int lines = 0;
    // Adds 1 for each captured line that holds the text, so the total shows that neither the
    // frames nor the second play repeated the error.
    for (const auto& line : log().captured()) lines += line.text.find("nothing to animate") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace

namespace {

// Image targets: the fill amount takes x, clamped by the image; the colour takes all four values.
TEST_F(TweenTest, ImageTargetsDriveTheImageOnTheSameObject) {
    auto& fill  = make_tween(TweenTarget::fill_amount);
    auto& image = fill.object().add<engine::Image>();
    fill.from   = {0, 0, 0, 0};
    fill.to     = {2, 0, 0, 0};  // past the image's range
    fill.play();
    EXPECT_FLOAT_EQ(image.fill_amount(), 0);
    // A quarter of the way from 0 to 2 is 0.5. The amount reaches 1 at half time and is held there
    // while the tween runs on to 2.
    run_seconds(0.25);
    EXPECT_NEAR(image.fill_amount(), 0.5f, 0.02f);
    run_seconds(1);
    EXPECT_FLOAT_EQ(image.fill_amount(), 1) << "held at the image's clamp";

    auto& tint   = make_tween(TweenTarget::colour);
    auto& tinted = tint.object().add<engine::Image>();
    tint.from    = {1, 1, 1, 1};
    tint.to      = {0, 0.5f, 1, 0};
    tint.play();
    run_seconds(1.1);
    EXPECT_EQ(tinted.colour, engine::Vec4(0, 0.5f, 1, 0));
    // Covers both tweens above, as each found the image on its own object.
    EXPECT_FALSE(logged("nothing to animate"));
}

// The same target as the fill test, but with no image added to the object.
TEST_F(TweenTest, ImageTargetWithoutAnImageSaysSo) {
    auto& t = make_tween(TweenTarget::fill_amount);
    t.play();
    run_seconds(1.1);
    EXPECT_TRUE(logged("its object has no image", engine::LogLevel::error));
}

}  // namespace
