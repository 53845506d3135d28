#pragma once
// The root of a user-interface tree. Its rect covers the screen: the screen size scaled down to
// the reference resolution (by width, by height or between the two). Canvases are drawn in
// ascending sort order, those of equal order in the order they were enabled; inside a canvas,
// later objects in the hierarchy are on top. A canvas below another canvas is part of that one.
//
// A world canvas instead stands at its object's place in the 3D view, facing the viewer, with its
// canvas units in world units; the window draws it under the screen canvases, and it takes no
// pointer.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_field.h"

namespace engine {

class Canvas : public Component {
public:
    UiField<Vec2>  reference_resolution{*this, {1280, 720}};  // the units of the canvas's rects
    UiField<float> match_width_or_height{*this, 0.5f};        // 0 scales by width, 1 by height, between blends
    UiField<int>   sort_order{*this, 0};                      // higher is drawn later, on top
    UiField<bool>  in_world{*this, false};                    // drawn in the 3D view instead of over the screen
    UiField<Vec2>  world_size{*this, {1, 1}};                 // a world canvas's size in world units

    void on_enable() override;
    void on_disable() override;

    // Screen pixels per canvas unit (1 for a world canvas, whose scale depends on the viewer).
    float scale_factor() const;
    // The canvas's size in its own units: the screen's, or a world canvas's world size.
    Vec2  size() const;
    // True when no live canvas sits above this one.
    bool  is_root() const;
    unsigned long long enable_order() const { return enable_order_; }

private:
    unsigned long long enable_order_ = 0;
};

}  // namespace engine
