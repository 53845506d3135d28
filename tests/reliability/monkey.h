#pragma once
// A seeded monkey for the soak and SDK-fault harnesses: each act() is one random move of a
// careless player (a press on one of the buttons shown, movement keys, the app going to the
// background and back, a scene change), followed by a quarter second of play.
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "app/autoplay_driver.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace reliability {

// The active, interactable buttons of the open scenes and the kept objects.
std::vector<engine::SceneObject*> shown_buttons(engine::Engine& engine);

// Starts the game on `engine` from its boot scene, as the app does.
void launch_game(engine::Engine& engine);

class Monkey {
public:
    struct Counts {
        long presses = 0, backgrounds = 0, loads = 0, moves = 0;
    };

    // `on_frame` runs after every frame the monkey plays.
    Monkey(engine::Engine& engine, unsigned seed, std::function<void()> on_frame);
    // One random move, then 0.25 s of play. Returns the seconds that passed (game time, or real
    // time where it ran ahead: a paused game, a full-screen ad).
    double act();
    // Describes the move being made (for a watchdog's message).
    const char* doing() const { return doing_; }
    const Counts& counts() const { return counts_; }

private:
    std::ostringstream                   milestones_;  // the driver's output, unused
    engine::Engine&                      engine_;
    app::AutoplayDriver                  driver_;
    std::mt19937                         rng_;
    Counts                               counts_;
    const char*                          doing_ = "starting";
};

}  // namespace reliability
