#pragma once
// A view of the world: perspective or orthographic projection, clip planes, a depth that orders
// cameras (lower draws first, so higher draws on top), a viewport rectangle in 0..1 of the screen
// or target, a clear colour and an optional target texture. It looks along its object's +Z.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_texture.h"

namespace engine {

enum class Projection { perspective, orthographic };

struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
public:
    Projection                     projection   = Projection::perspective;
    float                          fov          = 60;    // vertical, degrees
    float                          ortho_size   = 5;     // half the view's height, world units
    float                          near_plane   = 0.3f;
    float                          far_plane    = 1000;
    float                          depth        = 0;
    Vec4                           clear_colour{0.19f, 0.30f, 0.47f, 1};
    std::shared_ptr<RenderTexture> target;               // empty: the screen

    void on_enable() override;
    void on_disable() override;

    // Clamped to 0..1 and to the screen's edge.
    const ViewportRect& viewport() const { return viewport_; }
    void                set_viewport(ViewportRect rect);

    Mat4 view_matrix() const;
    Mat4 projection_matrix(float aspect) const;
    // Where a world point lands in the viewport: x, y in 0..1 from the bottom left, z the distance
    // along the view (negative behind the camera).
    Vec3 world_to_viewport(const Vec3& world, float aspect) const;

private:
    ViewportRect viewport_;
};

}  // namespace engine
