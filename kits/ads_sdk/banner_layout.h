#pragma once
// Where banners sit on the screen and what they hold: the window draws them there, and the user
// interface keeps its safe areas clear of them and gives them the presses that land on them.
// Sizes come from the network's density-independent units: the window stands for a phone
// `screen_width_dp` wide, so a banner keeps its share of the width on every window shape.
#include "engine/core/engine.h"
#include "engine/ui/ui_rect.h"
#include "kits/ads_sdk/banner_view.h"
#include "kits/ads_sdk/network.h"

namespace kits::ads_sdk {

// A banner's box in window pixels, origin at the top left (as the window draws).
struct PixelBox {
    float x = 0, y = 0, width = 0, height = 0;
};
PixelBox banner_box(const BannerView& banner, const NetworkSettings& settings, float width, float height);

// A slot is held from the moment the game shows a banner (loaded or still loading) until it
// hides or destroys it, so a screen's layout does not jump when the ad arrives.
bool holds_slot(const BannerView& banner);

// Makes the held banner slots the user interface's screen reservations (install() calls it).
void reserve_banner_slots(engine::Engine& engine);

}  // namespace kits::ads_sdk
