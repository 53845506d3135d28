// The input service: per-frame flags last exactly one frame, input injected during a frame waits
// for the next, named axes from keys, pointer movement axes, touch phases.
#include <gtest/gtest.h>

#include "engine/platform/input.h"
#include "tests/support/fixture.h"

namespace platform_tests {
namespace {

using namespace engine;

// Records what a component sees of the input in each update.
struct Watcher : Component {
    std::vector<std::string> frames;
    void on_update() override {
        Input& in = input();
        std::string seen;
        if (in.key_pressed("space")) seen += "down ";
        if (in.key_held("space")) seen += "held ";
        if (in.key_released("space")) seen += "up ";
        if (in.pointer_pressed()) seen += "press ";
        if (in.pointer_released()) seen += "release ";
        frames.push_back(seen);
    }
};

class InputTest : public testing_support::EngineTest {
protected:
    Input& in() { return input(engine()); }
};

TEST_F(InputTest, EdgesLastExactlyOneFrame) {
    Watcher& w = make("watcher").add<Watcher>();
    in().press_key("Space");  // names ignore case
    in().press_pointer();
    run_frames(3);
    in().release_key("space");
    in().release_pointer();
    run_frames(2);
    in().press_key("space");
    in().release_key("space");  // a tap between two frames
    run_frames(2);
    EXPECT_EQ(w.frames, (std::vector<std::string>{"down held press ", "held ", "held ", "up release ", "", "down up ", ""}));
}

TEST_F(InputTest, InputInjectedDuringAFrameShowsInTheNextFrameOnly) {
    // Presses "e" in its first update and records what it sees of "e" in each update.
    struct Presser : Component {
        std::vector<bool> pressed;
        void on_update() override {
            if (pressed.empty()) input().press_key("e");
            pressed.push_back(input().key_pressed("e"));
        }
    };
    Presser& p = make("presser").add<Presser>();
    run_frames(3);
    EXPECT_EQ(p.pressed, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(in().key_held("e"));
}

TEST_F(InputTest, AxesFromKeysAndPointerMovement) {
    EXPECT_EQ(in().axis("Horizontal"), 0);
    in().press_key("d");
    EXPECT_EQ(in().axis("Horizontal"), 1);
    in().press_key("left");
    EXPECT_EQ(in().axis("Horizontal"), 0);  // both directions cancel
    in().press_key("w");
    EXPECT_EQ(in().axis("Vertical"), 1);
    in().move_pointer({100, 100});           // the first report only places the pointer
    in().move_pointer({130, 90});
    EXPECT_FLOAT_EQ(in().axis("Mouse X"), 30 * Input::kMouseSensitivity);
    EXPECT_FLOAT_EQ(in().axis("Mouse Y"), -10 * Input::kMouseSensitivity);
    run_frames(1);
    EXPECT_EQ(in().axis("Mouse X"), 0);
    EXPECT_EQ(in().axis("Thrust"), 0);
    EXPECT_EQ(in().axis("Thrust"), 0);
    EXPECT_EQ(log().captured().size(), 1u);  // one error for the unknown axis
    EXPECT_TRUE(logged("no axis named 'Thrust'", LogLevel::error));
}

TEST_F(InputTest, TouchPhasesAdvancePerFrame) {
    in().begin_touch(1, {10, 10});
    ASSERT_EQ(in().touches().size(), 1u);
    EXPECT_EQ(in().touches()[0].phase, TouchPhase::began);
    run_frames(1);
    EXPECT_EQ(in().touches()[0].phase, TouchPhase::stationary);
    in().move_touch(1, {15, 10});
    EXPECT_EQ(in().touches()[0].phase, TouchPhase::moved);
    EXPECT_EQ(in().touches()[0].delta, Vec2(5, 0));
    in().end_touch(1);
    EXPECT_EQ(in().touches()[0].phase, TouchPhase::ended);
    run_frames(1);
    EXPECT_TRUE(in().touches().empty());
}

TEST_F(InputTest, ReleaseAllLiftsEverything) {
    in().press_key("a");
    in().press_pointer(1);
    in().begin_touch(2, {0, 0});
    run_frames(1);
    in().release_all();
    EXPECT_FALSE(in().key_held("a"));
    EXPECT_TRUE(in().key_released("a"));
    EXPECT_TRUE(in().pointer_released(1));
    EXPECT_EQ(in().touches()[0].phase, TouchPhase::cancelled);
    in().press_pointer(7);
    EXPECT_TRUE(logged("pointer button 7 does not exist", LogLevel::error));
}

}  // namespace
}  // namespace platform_tests
