#pragma once
// A rectangle of the user interface, placed inside its parent rect by anchors, a pivot, an
// anchored position and a size. Coordinates are the canvas's units (the reference resolution),
// origin at the bottom left, y up; the screen box is the same in pixels.
//   size         = (anchor_max - anchor_min) * parent size + size_delta
//   pivot point  = parent size * lerp(anchor_min, anchor_max, pivot) + anchored_position
// The object's local scale (x, y) scales the rect about its pivot and carries into its children.
// An object without a UiRect between two rects passes its parent's rect through.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_field.h"

namespace engine {

class Canvas;
class SafeArea;

// An axis-aligned box: bottom-left corner and size.
struct UiBox {
    Vec2 min{0, 0};
    Vec2 size{0, 0};

    Vec2 max() const { return min + size; }
    bool contains(const Vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// Where a rect sits: its unscaled size and the mapping of its local points (from its bottom-left
// corner) to canvas units.
struct RectPlacement {
    Vec2 size{0, 0};
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};

    UiBox box() const { return {origin, size * scale}; }
};

class UiRect : public Component {
public:
    UiField<Vec2> anchor_min{*this, {0.5f, 0.5f}};     // corner of the anchor box, in parts of the parent's size
    UiField<Vec2> anchor_max{*this, {0.5f, 0.5f}};     // other corner; equal to anchor_min for a fixed size
    UiField<Vec2> pivot{*this, {0.5f, 0.5f}};          // the point the rect is placed and scaled by
    UiField<Vec2> anchored_position{*this, {0, 0}};    // pivot offset from its anchor reference point
    UiField<Vec2> size_delta{*this, {100, 100}};       // size beyond the anchor box

    void on_enable() override;
    void on_disable() override;

    // Sets size_delta so that the rect's size becomes `size` with the current anchors.
    void set_size(const Vec2& size);
    void set_size(float width, float height) { set_size(Vec2(width, height)); }
    // Stretches the rect over its whole parent.
    void fill_parent();

    Vec2          size() const { return placement().size; }
    RectPlacement placement() const;
    RectPlacement placement_in(const RectPlacement& parent) const;
    UiBox         canvas_box() const { return placement().box(); }
    UiBox         screen_box() const;

    // The root canvas this rect is drawn on, or null.
    Canvas*       canvas() const;
    // The nearest UiRect above this object, or null.
    const UiRect* parent_rect() const;

private:
    // The canvas and the safe area on its own object, which decide its placement before its values.
    mutable HeldComponent<Canvas>   own_canvas_;
    mutable HeldComponent<SafeArea> own_safe_area_;
};

}  // namespace engine
