#pragma once
// Components that take pointer events (buttons, event triggers, sliders, text inputs). An event
// goes to the nearest object, from the graphic under the pointer up through its parents, that has
// a live receiver handling that kind; every such receiver on that object gets it.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class PointerEventKind { down, up, click, enter, exit };

std::string_view pointer_event_name(PointerEventKind kind);

struct PointerEvent {
    PointerEventKind kind;
    int              pointer_id = 0;   // -1 the mouse, otherwise a touch
    Vec2             position{0, 0};   // screen pixels, origin bottom left
};

class PointerReceiver : public Component {
public:
    virtual bool handles(PointerEventKind kind) const = 0;
    virtual void on_pointer(const PointerEvent& event) = 0;
    // While the pointer that pressed this receiver is held and moves (sliders follow it).
    virtual void on_drag(const PointerEvent&) {}
};

}  // namespace engine
