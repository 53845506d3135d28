#pragma once
// The minimap painted on the CPU into a small texture: a cheap top-down pass of flat shapes
// (ground, roads, the route, marks and the player's arrow) instead of drawing the city a second
// time through a camera. Points are map points of a MinimapCamera (-1..1 across the view, +y up
// the map); sizes are pixels. Each paint ends with the texture's revision bumped, so the drawn
// copy follows.
#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace kits::minimap {

class MinimapPicture {
public:
    explicit MinimapPicture(engine::Texture& texture) : texture_(texture) {}

    void fill(const engine::Vec4& colour);
    // A thick straight line between two map points, round at the ends.
    void line(const engine::Vec2& from, const engine::Vec2& to, float width_px, const engine::Vec4& colour);
    void dot(const engine::Vec2& at, float radius_px, const engine::Vec4& colour);
    // A filled arrow head at a map point pointing along the map direction `towards`.
    void arrow(const engine::Vec2& at, const engine::Vec2& towards, float length_px, const engine::Vec4& colour);
    void frame(float width_px, const engine::Vec4& colour);
    void finish() { ++texture_.revision; }

    // The map point pulled inside the view's edge (by `margin`, in map units) along the line
    // from the centre, for marks whose place lies off the map.
    static engine::Vec2 pinned_inside(const engine::Vec2& at, float margin);
    engine::Vec2        to_pixels(const engine::Vec2& map_point) const;

private:
    void blend(int x, int y, const engine::Rgba8& colour);

    engine::Texture& texture_;
};

}  // namespace kits::minimap
