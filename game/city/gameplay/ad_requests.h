#pragma once
// The city scene's requests to the ad facade. The facade lives for the whole run; when a run has
// none (a scene opened on its own) a request is skipped with a warning, so the step that asked
// for the ad still goes on.
namespace city {

void show_banner(int slot);
void hide_banner(int slot);
void show_interstitial();

}  // namespace city
