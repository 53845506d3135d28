#pragma once
// The simulated ad SDK on the screen (ImGui): banners at their positions and sizes, the
// full-screen ad that is up as an overlay the player closes once its countdown has run (a
// rewarded format then grants its reward, through the SDK's close), and the consent form as a
// dialog whose answer goes back to the consent SDK. It attaches to the SDK once the game has
// installed it. Without `player_answers` (scripted runs) the SDK closes its ads and answers its
// forms by itself, and only the banners are drawn. The app adds it to the window as an overlay.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/window/window_overlay.h"

namespace kits::ads_sdk {

class FullScreenAd;
class Network;

class AdScreen : public engine::WindowOverlay {
public:
    AdScreen(engine::Engine& engine, bool player_answers);
    ~AdScreen() override;
    AdScreen(const AdScreen&)            = delete;
    AdScreen& operator=(const AdScreen&) = delete;

    // Attaches to the SDK when it has been installed since the last call.
    void attach();
    // The full-screen ad that is on the screen and waits for the player, or null.
    std::shared_ptr<FullScreenAd> waiting_ad() const;
    // Seconds left before the ad that is up may be closed (its countdown).
    double countdown(double real_time) const;

    // The overlay's part: attaching, the banners and the consent form, the waiting ad held.
    void prepare() override { attach(); }
    void draw(float width, float height) override;
    void draw_held(float width, float height, double real_time) override { draw_full_screen(width, height, real_time); }
    bool holding() const override { return waiting_ad() != nullptr; }

    // ImGui drawing, inside a frame of the ImGui layer.
    void draw_banners(float width, float height);
    // The overlay of the waiting ad; closes it through the SDK when the player asks.
    void draw_full_screen(float width, float height, double real_time);
    void draw_consent(float width, float height);
    bool consent_waiting() const;

    // What the player does (the overlay's buttons, and tests): true when it took effect.
    bool close_ad(double real_time);
    bool answer_consent(bool yes);

private:
    struct Shared;

    Network* network() const;

    engine::Engine&          engine_;
    bool                     player_answers_;
    Network*                 attached_ = nullptr;
    std::shared_ptr<Shared>  shared_;
    mutable const void*      seen_ad_ = nullptr;   // the ad whose countdown runs
    mutable double           seen_at_ = 0;         // real time when it was first seen up
};

}  // namespace kits::ads_sdk
