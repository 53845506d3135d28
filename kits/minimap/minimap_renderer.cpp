/*
 * Keeps one camera shown and draws the map in one of two ways: painted into `picture` in the late
 * step, or by handing `target` to the camera through attach and release. paint works from back to
 * front, with ground, roads, route, marks, arrow and frame, so the order of its calls decides what
 * covers what. The finished pixels are compared with painted_ to decide whether the texture's
 * revision moves.
 */
#include "kits/minimap/minimap_renderer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/render_texture.h"
#include "kits/minimap/minimap_picture.h"
#include "kits/minimap/road_graph.h"

namespace kits::minimap {

void MinimapRenderer::on_enable() {
    if (picture) picture->pixels.resize(std::size_t(picture->width) * std::size_t(picture->height) * 4);
    // With nothing remembered, the first paint after enabling differs from painted_ and raises the
    // revision.
    painted_.clear();
    if (shown_) attach(*shown_);
}

void MinimapRenderer::on_disable() {
    if (shown_) release(*shown_);
}

// While the component is not live only shown_ changes; on_enable attaches the camera later. The
// old camera is released before shown_ is overwritten, since afterwards it could not be reached.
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

void MinimapRenderer::attach(MinimapCamera& camera) {
    if (!picture) camera.draw_into(target);
}
void MinimapRenderer::release(MinimapCamera& camera) { camera.stop_drawing(); }

// Only a window shows the picture, so a headless run spends no frame time painting it.
void MinimapRenderer::on_late_update() {
    if (picture && !engine().headless()) paint();
}

void MinimapRenderer::paint() {
    if (!picture || picture->width <= 0 || picture->height <= 0) return;
    MinimapPicture map(*picture);
    map.fill(ground_colour);
    MinimapCamera* view = shown_.get();
    if (view) {
        // The picture's width covers twice `size` in world units: 200 pixels at size 50 give 2
        // pixels per unit, so a road 10 units wide is drawn 20 pixels thick. The max keeps a zero
        // size from dividing by zero.
        const float px_per_unit = float(picture->width) / (2 * std::max(view->size, 1.0f));
        RoadGraph*  roads       = route && route->roads ? route->roads.get() : engine().find_first<RoadGraph>();
        if (roads)
            for (const auto& [a, b] : roads->edges) {
                // The edge list is public and may name missing nodes, which must not be indexed.
                if (a < 0 || b < 0 || a >= int(roads->nodes.size()) || b >= int(roads->nodes.size())) continue;
                map.line(view->map_point(roads->nodes[std::size_t(a)]), view->map_point(roads->nodes[std::size_t(b)]),
                         road_width * px_per_unit, road_colour);
            }
        const std::vector<engine::Vec2> path = route_on_map();
        for (std::size_t i = 1; i < path.size(); ++i) map.line(path[i - 1], path[i], 4, route_colour);
        for (const MinimapMark& mark : marks) {
            if (!mark.object || !mark.object->active_in_hierarchy()) continue;
            engine::Vec2 at = view->map_point(mark.object->transform.position());
            if (!view->shows(mark.object->transform.position())) {
                if (!mark.pinned) continue;
                at = MinimapPicture::pinned_inside(at, 0.06f);
            }
            // A slightly larger black disc underneath leaves a 1.5 pixel outline around the mark.
            map.dot(at, mark.radius + 1.5f, {0, 0, 0, 1});
            map.dot(at, mark.radius, mark.colour);
        }
        // The direction is taken as the difference of two map points, so it follows any turn that
        // map_point applies.
        const engine::Vec3 ahead = view->transform().position() + view->transform().forward();
        const engine::Vec2 dir   = view->map_point(ahead) - view->map_point(view->transform().position());
        map.arrow({0, 0}, dir, 30, {0, 0, 0, 1});
        map.arrow({0, 0}, dir, 22, arrow_colour);
    }
    map.frame(3, {0, 0, 0, 0.8f});
    // Sent to the screen again only when a pixel changed: a still map costs no texture upload.
    if (picture->pixels == painted_) return;
    painted_ = picture->pixels;
    map.finish();
}

}  // namespace kits::minimap
