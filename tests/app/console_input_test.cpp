// The console's input commands reach the input service as a player's input would.
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/console.h"
#include "app/console_input.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "tests/support/fixture.h"

using testing_support::EngineTest;

namespace {

// Feeds input command lines to a console, steps a frame and reads the engine's input service to
// see what arrived. The fixture registers the input commands on its own console and returns what
// one line wrote. Held keys and the pointer position carry over from one line to the next within a
// test.
class InputCommands : public EngineTest {
protected:
    InputCommands() : console_(engine(), out_, [] {}, [] {}) { app::add_input_commands(console_); }
    std::string run(const std::string& line) {
        out_.str("");
        console_.run_line(line);
        return out_.str();
    }
    // Declared before console_, because members are built in declaration order and the console is
    // given this stream.
    std::ostringstream out_;
    app::Console       console_;
};

}  // namespace

TEST_F(InputCommands, KeysAreHeldBetweenDownAndUp) {
    run("key down w");
    run_frames(1);
    EXPECT_TRUE(engine::input(engine()).key_held("w"));
    EXPECT_FLOAT_EQ(engine::input(engine()).axis("Vertical"), 1.0f);
    run("key up w");
    run_frames(1);
    EXPECT_FALSE(engine::input(engine()).key_held("w"));
}

TEST_F(InputCommands, PointerPressMoveAndRelease) {
    run("pointer down 100 200");
    run_frames(1);
    auto& input = engine::input(engine());
    EXPECT_TRUE(input.pointer_held());
    EXPECT_EQ(input.pointer_position(), engine::Vec2(100, 200));
    run("pointer move 10 -5");
    run_frames(1);
    // The move is relative to the press: 100 + 10 and 200 - 5.
    EXPECT_EQ(input.pointer_position(), engine::Vec2(110, 195));
    run("pointer up");
    run_frames(1);
    EXPECT_FALSE(input.pointer_held());
}

TEST_F(InputCommands, BadLinesWriteOneErrorEach) {
    for (const char* line : {"pointer down 1", "pointer down x 2", "pointer move 1 y", "pointer up now", "key down",
                             "key up a b"}) {
        std::string out = run(line);
        ASSERT_FALSE(out.empty()) << line;
        // Parsing the whole output as one JSON value also fails if two error lines were written.
        EXPECT_TRUE(nlohmann::json::parse(out).contains("error")) << line;
    }
}
