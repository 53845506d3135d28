/*
 * Switches a scene object on or off, or logs an error when the reference is unset. show and hide
 * pass their own source location on; without that, the error would name them instead of the code
 * that called them.
 */
#include "game/shell/object_switch.h"

#include <string>

#include "engine/core/log.h"

namespace shell {

void set_shown(const engine::Ref<engine::SceneObject>& object, bool shown, std::source_location where) {
    if (object) {
        object->set_active(shown);
        return;
    }
    engine::log_error(std::string("A scene object to ") + (shown ? "show" : "hide") + " is not set (" +
                      where.function_name() + ", line " + std::to_string(where.line()) + ")");
}

void show(const engine::Ref<engine::SceneObject>& object, std::source_location where) {
    set_shown(object, true, where);
}

void hide(const engine::Ref<engine::SceneObject>& object, std::source_location where) {
    set_shown(object, false, where);
}

}  // namespace shell
