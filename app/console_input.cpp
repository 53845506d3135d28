// Console commands that inject the player's input: the pointer and keys, as a tester would.
#include "app/console_input.h"

#include "app/console.h"
#include "engine/platform/input.h"

namespace app {

namespace {

bool usage_unless(Console& c, bool ok, const std::string& usage) {
    if (!ok) c.error("usage: " + usage);
    return !ok;
}

}  // namespace

void add_input_commands(Console& console) {
    // pointer down X Y: moves the pointer to the screen point (pixels, origin bottom left) and
    // presses it; pointer move DX DY moves it by that much; pointer up releases it.
    console.add_command("pointer down", [](Console& c, const Console::Args& a) {
        if (usage_unless(c, a.size() == 2, "pointer down X Y")) return;
        double x = 0, y = 0;
        if (!number_argument(c, "pointer down", a[0], x) || !number_argument(c, "pointer down", a[1], y)) return;
        auto& input = engine::input(c.engine());
        input.move_pointer({float(x), float(y)});
        input.press_pointer(0);
    });
    console.add_command("pointer move", [](Console& c, const Console::Args& a) {
        if (usage_unless(c, a.size() == 2, "pointer move DX DY")) return;
        double dx = 0, dy = 0;
        if (!number_argument(c, "pointer move", a[0], dx) || !number_argument(c, "pointer move", a[1], dy)) return;
        auto& input = engine::input(c.engine());
        input.move_pointer(input.pointer_position() + engine::Vec2(float(dx), float(dy)));
    });
    console.add_command("pointer up", [](Console& c, const Console::Args& a) {
        if (usage_unless(c, a.empty(), "pointer up")) return;
        engine::input(c.engine()).release_pointer(0);
    });
    console.add_command("key down", [](Console& c, const Console::Args& a) {
        if (usage_unless(c, a.size() == 1, "key down KEY")) return;
        engine::input(c.engine()).press_key(a[0]);
    });
    console.add_command("key up", [](Console& c, const Console::Args& a) {
        if (usage_unless(c, a.size() == 1, "key up KEY")) return;
        engine::input(c.engine()).release_key(a[0]);
    });
}

}  // namespace app
