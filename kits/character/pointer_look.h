#pragma once
// Looking around by dragging, as on a phone and with the mouse: the mouse moved with a button
// held that was pressed off the user interface, or a touch that began off it on the right part
// of the screen (the left part belongs to the movement stick). Also tells whether the primary
// mouse button is held after a press off the user interface (the desktop's trigger).
namespace kits::character {

class PointerLook {
public:
    static constexpr float kTouchLookFrom = 0.4f;  // share of the screen's width where look touches start

    // Reads this frame's pointers; returns the horizontal drag in screen pixels.
    float update();
    bool  primary_held_off_ui() const { return mouse_off_ui_[0]; }

private:
    bool mouse_off_ui_[2] = {false, false};
    int  touch_id_        = -1;
};

}  // namespace kits::character
