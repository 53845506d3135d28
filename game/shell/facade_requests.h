#pragma once
// The game's requests to the ad facade (start-up screens, menu, city), always the run's single
// facade. A run without one (a scene opened on its own) skips the request with a warning, so the
// step that asked for the ad goes on.
namespace shell {

void show_banner(int slot);
void hide_banner(int slot);
void show_interstitial();

}  // namespace shell
