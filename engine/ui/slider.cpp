/*
 * Keeps a value inside a range and moves a fill rect with it. Range changes, whole-number
 * switches, direct writes and pointer input all reach store(), which fits the value and reports
 * whether it changed. set_value() runs the listeners only on such a change, after the fill was
 * updated, so a drag that stays on one whole number notifies once at most.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// A range of zero width gives 0 instead of dividing by zero.
float Slider::normalized_value() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

void Slider::set_range(float min_value, float max_value) {
    if (std::isnan(min_value) || std::isnan(max_value)) {
        log_error(describe() + ": slider range is not a number; kept");
        return;
    }
    min_ = std::min(min_value, max_value);
    max_ = std::max(min_value, max_value);
    // Fits the current value to the new range, which runs the listeners if it had to move.
    set_value(value_);
}

void Slider::set_whole_numbers(bool whole) {
    whole_ = whole;
    set_value(value_);
}

void Slider::set_value(float value) {
    if (store(value)) on_value_changed.invoke(describe() + " value changed", value_);
}

void Slider::set_value_without_notify(float value) { store(value); }

void Slider::set_normalized_value(float t) { set_value(min_ + (max_ - min_) * clamp01(t)); }

float Slider::fit(float value) const {
    float v = clamp(value, min_, max_);
    if (!whole_) return v;
    // The nearest whole number inside the range; a range holding none keeps its minimum.
    const float lo = std::ceil(min_), hi = std::floor(max_);
    // Rounding can leave the range, hence the second clamp: in 0..3.7, 3.6 rounds to 4 and comes
    // back to 3. In 0.2..0.8, lo is 1 and hi is 0, so the minimum is used.
    return lo <= hi ? clamp(std::round(v), lo, hi) : min_;
}

// Returns true when the value changed.
bool Slider::store(float value) {
    if (std::isnan(value)) {
        log_error(describe() + ": slider value is not a number; kept at " + std::to_string(value_));
        return false;
    }
    const float v = fit(value);
    if (v == value_) return false;
    value_ = v;
    update_fill();
    return true;
}

void Slider::set_direction(SliderDirection direction) {
    direction_ = direction;
    update_fill();
}

void Slider::update_fill() {
    if (!fill_rect) return;
    const float t         = normalized_value();
    fill_rect->anchor_min = {0, 0};
    // The far anchor carries the value along the sliding axis and 1 across it: 25 in 0..100 gives
    // (0.25, 1) for a horizontal slider.
    fill_rect->anchor_max = direction_ == SliderDirection::bottom_to_top ? Vec2(1, t) : Vec2(t, 1);
}

bool Slider::handles(PointerEventKind kind) const {
    return kind == PointerEventKind::down || kind == PointerEventKind::up;
}

void Slider::on_pointer(const PointerEvent& event) {
    if (event.kind == PointerEventKind::down) follow_pointer(event.position);
}

void Slider::on_drag(const PointerEvent& event) { follow_pointer(event.position); }

void Slider::follow_pointer(const Vec2& screen_point) {
    const UiRect* r = object().get<UiRect>();
    if (!interactable || !r) return;
    const UiBox box  = r->screen_box();
    const int   axis = direction_ == SliderDirection::bottom_to_top ? 1 : 0;
    if (box.size[axis] <= 0) return;
    // A rect starting at pixel 100 and 200 long turns a press at 150 into 0.25. Dragging past
    // either end is clamped to that end.
    set_normalized_value((screen_point[axis] - box.min[axis]) / box.size[axis]);
}

}  // namespace engine
