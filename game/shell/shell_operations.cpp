#include "game/shell/shell_operations.h"

#include "engine/core/operations.h"
#include "game/shell/loading_to_menu_.h"

void register_shell_operations(engine::OperationRegistry& ops) {
    ops.add("Loading_to_menu_.accept_privacy", &Loading_to_menu_::accept_privacy);
    ops.add("Loading_to_menu_.close", &Loading_to_menu_::close);
    ops.add("Loading_to_menu_.PlayClick", &Loading_to_menu_::PlayClick);
}
