#pragma once
// Draws the minimap for the HUD: shows the view of one MinimapCamera at a time into its target
// texture, with the route laid over it. Showing another camera hands the target over; a hidden
// renderer lets its camera stop drawing.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/render_texture.h"
#include "kits/minimap/minimap_camera.h"
#include "kits/minimap/minimap_route.h"

namespace kits::minimap {

class MinimapRenderer : public engine::Component {
public:
    std::shared_ptr<engine::RenderTexture> target;  // what the HUD's minimap image shows
    engine::Ref<MinimapRoute>              route;   // laid over the map; may be empty

    void on_enable() override;
    void on_disable() override;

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
};

}  // namespace kits::minimap
