#pragma once
// A value between a minimum and a maximum, clamped on every write (and rounded with whole
// numbers). Pressing or dragging along its rect sets the value from its minimum end to its
// maximum end: left to right, or bottom to top for an upright slider (a lever).
#include "engine/ui/listener_list.h"
#include "engine/ui/pointer_receiver.h"

namespace engine {

class UiRect;

enum class SliderDirection { left_to_right, bottom_to_top };

class Slider : public PointerReceiver {
public:
    bool                interactable = true;
    Ref<UiRect>         fill_rect;          // stretched from the minimum end to the value, when set
    ListenerList<float> on_value_changed;   // run when the value changes

    float min_value() const { return min_; }
    float max_value() const { return max_; }
    bool  whole_numbers() const { return whole_; }
    float value() const { return value_; }
    float normalized_value() const;
    SliderDirection direction() const { return direction_; }

    // A range whose ends are swapped is put in order; the value is clamped into the new range.
    void set_range(float min_value, float max_value);
    void set_whole_numbers(bool whole);
    void set_value(float value);
    void set_value_without_notify(float value);
    void set_normalized_value(float t);
    // Also lays the fill along the new direction.
    void set_direction(SliderDirection direction);

    bool handles(PointerEventKind kind) const override;
    void on_pointer(const PointerEvent& event) override;
    void on_drag(const PointerEvent& event) override;

private:
    float fit(float value) const;
    bool  store(float value);
    void  follow_pointer(const Vec2& screen_point);
    void  update_fill();

    float min_   = 0;
    float max_   = 1;
    bool  whole_ = false;
    float value_ = 0;
    SliderDirection direction_ = SliderDirection::left_to_right;
};

}  // namespace engine
