#pragma once
// An app run with the game's own scenes: every operation their buttons call registered and the
// build list set, so that a test loads "MainMenu" or "gameplay" by name as the game does.
#include "scenes/build_list.h"
#include "scenes/game_operations.h"
#include "tests/support/fixture.h"

namespace testing_support {

class GameScenesTest : public EngineTest {
protected:
    GameScenesTest() {
        scenes::register_game_operations(engine().operations());
        engine().set_build_list(scenes::build_list());
    }
};

}  // namespace testing_support
