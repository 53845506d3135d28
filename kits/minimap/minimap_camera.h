#pragma once
// The top-down view of the minimap around one body (one component on each body the player can
// control). Each late step it places its view `height` above the body looking straight down,
// showing a square of ground `size` units from the centre to each edge; north (+Z) is up on the
// map unless the map turns with the body. When a render camera is given (or found among the
// body's children) that camera is moved to the view and draws it, orthographic, but only while a
// MinimapRenderer shows this view; otherwise it is kept off.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"

namespace kits::minimap {

class MinimapCamera : public engine::Component {
public:
    float height         = 80;     // world units above the body
    float size           = 50;     // half the side of the square of ground shown
    bool  turn_with_body = false;  // the body's heading points up on the map
    engine::Ref<engine::Camera> camera;  // draws the view; empty: the first camera among the body's children

    void on_enable() override;
    void on_start() override;
    void on_late_update() override;

    // The renderer's side: draw the view into a texture, or stop drawing.
    void draw_into(std::shared_ptr<engine::RenderTexture> target);
    void stop_drawing();
    bool drawing() const { return drawing_; }
    engine::Camera* render_camera();

    engine::Vec3 eye_position() const;
    engine::Quat view_rotation() const;
    // A world position on the map: -1..1 across the view on each axis, (0, 0) at the body,
    // +y towards the top of the map. Points outside the view fall outside -1..1.
    engine::Vec2 map_point(const engine::Vec3& world) const;
    bool         shows(const engine::Vec3& world) const;

private:
    float heading() const;  // degrees of yaw the map is turned by
    void  place_render_camera(engine::Camera& view);
    void  sync_render_camera();

    bool                                   drawing_ = false;
    std::shared_ptr<engine::RenderTexture> target_;
};

}  // namespace kits::minimap
