/*
 * Maps event kinds to string literals, so the returned view stays valid; a value outside the enum
 * gives "unknown".
 */
#include "engine/ui/pointer_receiver.h"

namespace engine {

std::string_view pointer_event_name(PointerEventKind kind) {
    switch (kind) {
        case PointerEventKind::down: return "down";
        case PointerEventKind::up: return "up";
        case PointerEventKind::click: return "click";
        case PointerEventKind::enter: return "enter";
        case PointerEventKind::exit: return "exit";
    }
    return "unknown";
}

}  // namespace engine
