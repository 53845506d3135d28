#pragma once
// A rect that keeps its contents clear of the screen reservations (the ad banners a screen
// shows): on an object with a UiRect, it replaces the rect's own anchors with the part of the
// parent's rect that no reservation covers, minus a margin.
//   between_banners   below every top reservation and above every bottom one;
//   left_of_centre,   the same, and also beside the centre reservations (without one, the outer
//   right_of_centre   30 % of the width), for screens that show a medium rectangle in the middle.
// With a design size the contents are laid out at that size and scaled down, never up, to fit
// the region, centred in it: a screen drawn for 1280 x 720 keeps its proportions on any window.
// With stretch_width the rect also takes the region's whole width at that scale, so contents
// anchored to its sides (anchor_to_sides) reach the edges of a wide window; stretch_height does
// the same for the height, so contents anchored to its ends (anchor_to_ends) reach the top and
// bottom of a tall one (a phone held upright).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_field.h"

namespace engine {

enum class SafeRegion { between_banners, left_of_centre, right_of_centre };

class SafeArea : public Component {
public:
    UiField<SafeRegion> region{*this, SafeRegion::between_banners};  // the part of the parent it may use
    UiField<Vec2>       design_size{*this, {0, 0}};                  // contents' own size; 0 uses the region's
    UiField<float>      margin{*this, 8};                            // canvas units kept from each reservation
    UiField<bool>       stretch_width{*this, false};                 // widen the rect to the region at its scale
    UiField<bool>       stretch_height{*this, false};                // heighten it the same way

    void on_enable() override;
    void on_disable() override;

    static constexpr float kSideShare = 0.3f;  // a side region's width share without a centre one

    // The rect's placement inside `parent`, as UiRect::placement_in gives it.
    RectPlacement fitted(const RectPlacement& parent) const;
    // The free box of the region in canvas units, before any design-size fit.
    UiBox region_box(const RectPlacement& parent) const;
};

// Re-anchors the centre-anchored children of `area` that stand more than `centre_band` units
// left or right of its centre to that side, keeping their place at the design width; children
// stretched over the area are looked into the same way. A HUD drawn for 16:9 then keeps its
// controls at the window's sides on wider shapes.
void anchor_to_sides(SceneObject& area, float design_width, float centre_band);
// The same upwards and downwards: children anchored at the middle of the area's height that stand
// more than `centre_band` units above or below it are anchored to its top or bottom, keeping their
// place at the design height.
void anchor_to_ends(SceneObject& area, float design_height, float centre_band);

}  // namespace engine
