#include "kits/minimap/minimap_renderer.h"

#include "engine/render/render_texture.h"

namespace kits::minimap {

void MinimapRenderer::on_enable() {
    if (shown_) attach(*shown_);
}

void MinimapRenderer::on_disable() {
    if (shown_) release(*shown_);
}

void MinimapRenderer::show(MinimapCamera* camera) {
    if (shown_.get() == camera) return;
    if (shown_ && is_live()) release(*shown_);
    shown_ = camera;
    if (camera && is_live()) attach(*camera);
}

std::vector<engine::Vec2> MinimapRenderer::route_on_map() const {
    std::vector<engine::Vec2> out;
    if (!shown_ || !route) return out;
    for (const auto& p : route->route_points()) out.push_back(shown_->map_point(p));
    return out;
}

void MinimapRenderer::attach(MinimapCamera& camera) { camera.draw_into(target); }
void MinimapRenderer::release(MinimapCamera& camera) { camera.stop_drawing(); }

}  // namespace kits::minimap
