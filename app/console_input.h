#pragma once
// Console commands that inject the player's input: `pointer down X Y`, `pointer move DX DY`,
// `pointer up`, `key down KEY`, `key up KEY`.
#include "app/console.h"

namespace app {

void add_input_commands(Console& console);

}  // namespace app
