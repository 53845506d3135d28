/*
 * Binds operation names to member functions of the loading scene's component; a renamed entry no
 * longer matches buttons that use the old name.
 */
#include "game/shell/shell_operations.h"

#include "engine/core/operations.h"
#include "game/shell/loading_to_menu_.h"

void register_shell_operations(engine::OperationRegistry& ops) {
    ops.add_table<Loading_to_menu_>("Loading_to_menu_", {
        {"accept_privacy", &Loading_to_menu_::accept_privacy}, {"close", &Loading_to_menu_::close},
        {"PlayClick", &Loading_to_menu_::PlayClick},
    });
}
