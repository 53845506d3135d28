#pragma once
// The city's screen: every panel and button the scene controller switches (pause, loading, ad
// overlay, fail and passed panels, the mission offer and the five start offers with their typed
// texts, the boarding buttons, repair and health, the vehicle choice, the music and sound
// switches), the takeover's enter and exit buttons, the on-screen driving controls `rcc_canvas`
// with its pedals and the steering control of each control type, the minimap with its route,
// renderer and the driving camera `rcc_camera`, and the cut-scene caption line.
#include "scenes/gameplay/gameplay_assembly.h"

namespace scenes::city_play {

struct HudButtons {
    SceneObject* enter_car = nullptr;  // the takeover's enter button
    SceneObject* exit_car  = nullptr;  // the takeover's exit button
};

// The driving camera, the minimap route and renderer (before the HUD: the panels refer to them).
void build_driving_and_minimap(Assembly& a);
HudButtons build_hud(Assembly& a);
// Once everything stands on the HUD: what stands off its middle is anchored to the window's sides
// (a wide window) and to its top and bottom (a phone held upright), as far from them as drawn.
void spread_hud(Assembly& a);

// The mission texts typed on the five offer panels.
extern const char* const kMissionTexts[5];

}  // namespace scenes::city_play
