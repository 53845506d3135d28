#pragma once
// Draws the minimap for the HUD around one MinimapCamera at a time. With a `picture` it paints,
// each late step, a flat top-down map into that texture: the ground, the roads of the route's road
// graph, the route, the marks and the player's arrow (the shown camera's body and heading) in the
// middle; marks whose place lies off the map are pinned to its edge, so the player sees which
// way to go. Without a picture the shown camera draws its view into the `target` texture instead.
// Showing another camera hands the target over; a hidden renderer lets its camera stop drawing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "kits/minimap/minimap_camera.h"
#include "kits/minimap/minimap_route.h"

namespace kits::minimap {

// A place marked on the painted map while its object is active in the scene.
struct MinimapMark {
    engine::Ref<engine::SceneObject> object;
    engine::Vec4                     colour{1, 0.85f, 0.1f, 1};
    float                            radius = 6;     // pixels
    bool                             pinned = true;  // kept on the map's edge when off the map
};

class MinimapRenderer : public engine::Component {
public:
    std::shared_ptr<engine::RenderTexture> target;  // the camera pass's texture (no picture)
    std::shared_ptr<engine::Texture>       picture; // the painted map; set, no camera draws
    engine::Ref<MinimapRoute>              route;   // laid over the map; may be empty
    std::vector<MinimapMark>               marks;
    float        road_width   = 10;                 // world units
    engine::Vec4 ground_colour{0.16f, 0.2f, 0.17f, 1};
    engine::Vec4 road_colour{0.55f, 0.56f, 0.6f, 1};
    engine::Vec4 route_colour{0.2f, 0.6f, 1, 1};
    engine::Vec4 arrow_colour{1, 1, 1, 1};

    void on_enable() override;
    void on_disable() override;
    void on_late_update() override;
    // Paints the picture now (the late step does it each frame in the window); the texture's
    // revision moves only when the painted pixels differ from the last painted ones.
    void paint();

    // Shows this camera from now on; null shows none.
    void           show(MinimapCamera* camera);
    MinimapCamera* shown() const { return shown_.get(); }
    // The route's points on the shown camera's map (see MinimapCamera::map_point); empty without
    // a camera or a route.
    std::vector<engine::Vec2> route_on_map() const;

private:
    void attach(MinimapCamera& camera);
    void release(MinimapCamera& camera);

    engine::Ref<MinimapCamera> shown_;
    std::vector<std::uint8_t>  painted_;   // the pixels of the last revision
};

}  // namespace kits::minimap
