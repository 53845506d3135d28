#pragma once
// The start-up screens' and the menu's requests to the ad facade, always the run's single
// facade. A run without one (a scene opened on its own) skips the request with a warning, so the
// step that asked for the ad goes on.
namespace shell {

void show_banner(int slot);
void hide_banner(int slot);
void show_interstitial();

}  // namespace shell
