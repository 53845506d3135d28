/*
 * Checks that running three frames brings the frame counter to three.
 */
#include "tests/support/fixture.h"

using testing_support::EngineTest;

TEST_F(EngineTest, RunsFrames) {
    run_frames(3);
    EXPECT_EQ(engine().time().frame_count(), 3u);
}
