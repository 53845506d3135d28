/*
 * Converts banners into screen areas and hands them to the user interface. The interface calls the
 * registered source, which walks the network's banners, keeps those holding a slot and computes
 * each box from the current settings and screen size. Presses on an area go back to the banner's
 * click.
 */
#include "kits/ads_sdk/banner_layout.h"

#include <algorithm>
#include <memory>

#include "engine/ui/ui_system.h"

namespace kits::ads_sdk {

PixelBox banner_box(const BannerView& banner, const NetworkSettings& s, float width, float height) {
    // The floor of 1 keeps the division below from dividing by zero. With 360 units at density 3
    // the phone is 1080 pixels wide, so a 540-pixel window has scale 0.5 and a 960 by 150 banner
    // becomes 480 by 75.
    const float phone_width = std::max(1.0f, float(s.screen_width_dp) * s.density);
    const float scale       = width / phone_width;
    const float w           = std::min(width, banner.width_in_pixels() * scale);
    const float h           = std::min(height, banner.height_in_pixels() * scale);
    // Starts centred at the top, so each case changes only what differs. In that 540 by 960 window
    // x is 30, and Bottom gives y 885.
    float       x = (width - w) / 2, y = 0;
    switch (banner.position()) {
        case AdPosition::Top: break;
        case AdPosition::Bottom: y = height - h; break;
        case AdPosition::TopLeft: x = 0; break;
        case AdPosition::TopRight: x = width - w; break;
        case AdPosition::BottomLeft: x = 0, y = height - h; break;
        case AdPosition::BottomRight: x = width - w, y = height - h; break;
        case AdPosition::Center: y = (height - h) / 2; break;
    }
    return {x, y, w, h};
}

bool holds_slot(const BannerView& banner) { return !banner.destroyed() && !banner.hidden(); }

namespace {

engine::ReservedEdge edge_of(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
        case AdPosition::TopLeft:
        case AdPosition::TopRight: return engine::ReservedEdge::top;
        case AdPosition::Center: return engine::ReservedEdge::centre;
        // Bottom and both bottom corners land here; a corner banner counts towards its whole edge.
        default: return engine::ReservedEdge::bottom;
    }
}

const char* name_of(engine::ReservedEdge e) {
    return e == engine::ReservedEdge::top ? "top banner" : e == engine::ReservedEdge::bottom ? "bottom banner" : "centre banner";
}

}  // namespace

void reserve_banner_slots(engine::Engine& engine) {
    Network* installed = engine.service<Network>();
    if (!installed) return;
    // The source can be called after the network is gone; the weak pointer then yields an empty
    // list instead of keeping the network alive.
    std::weak_ptr<Network> weak = installed->weak_from_this();
    engine::UiSystem&      ui   = engine::ui(engine);
    ui.set_reservation_source([weak, &ui] {
        std::vector<engine::ScreenReservation> out;
        auto net = weak.lock();
        if (!net) return out;
        const NetworkSettings settings = net->settings();
        const engine::Vec2    screen   = ui.screen_size();
        for (const auto& banner : net->banners()) {
            if (!holds_slot(*banner)) continue;
            const PixelBox b    = banner_box(*banner, settings, screen.x, screen.y);
            const auto     edge = edge_of(banner->position());
            std::weak_ptr<BannerView> view = banner;
            // Flips the box to an origin at the bottom left: y 885 with height 75 on a 960-high
            // screen becomes 0. The press handler holds the banner weakly, since it may outlive
            // it.
            out.push_back({{{b.x, screen.y - b.y - b.height}, {b.width, b.height}}, edge, name_of(edge), [view] {
                               if (auto v = view.lock()) v->click();
                           }});
        }
        return out;
    });
}

}  // namespace kits::ads_sdk
