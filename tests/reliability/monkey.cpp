/*
 * Drives a running game with random input drawn from one seeded generator. The launch step
 * prepares the engine and loads the first scene; after that each move draws a case, acts through
 * the driver or the engine, then lets the game run on. Button presses choose from a fresh walk of
 * the live object trees, so the later draws depend on the game's state as well as on the seed.
 */
#include "tests/reliability/monkey.h"

#include <algorithm>
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "scenes/boot_scene.h"
#include "scenes/build_list.h"
#include "scenes/game_operations.h"

namespace reliability {

std::vector<engine::SceneObject*> shown_buttons(engine::Engine& engine) {
    std::vector<engine::SceneObject*>          found;
    // Held in a std::function so the lambda can call itself by name; an inactive object ends the
    // walk for its whole subtree.
    std::function<void(engine::SceneObject&)> visit = [&](engine::SceneObject& o) {
        if (!o.active_in_hierarchy()) return;
        if (auto* b = o.get<engine::Button>(); b && b->interactable) found.push_back(&o);
        for (auto& child : o.children()) visit(*child);
    };
    for (auto& scene : engine.open_scenes())
        for (auto& root : scene->roots()) visit(*root);
    for (auto& root : engine.kept_objects().roots()) visit(*root);
    return found;
}

void launch_game(engine::Engine& engine) {
    scenes::register_game_operations(engine.operations());
    engine.set_build_list(scenes::build_list());
    engine.set_service(std::make_shared<scenes::BootSettings>(scenes::BootSettings{true, false}));
    engine.load_scene(0);
}

Monkey::Monkey(engine::Engine& engine, unsigned seed, std::function<void()> on_frame)
    : engine_(engine), driver_(engine, milestones_), rng_(seed) {
    driver_.add_observer(std::move(on_frame));
}

double Monkey::act() {
    static const std::vector<std::vector<std::string>> moves = {
        {}, {"w"}, {"w", "a"}, {"w", "d"}, {"s"}, {"space"}, {"s", "a"}, {"e"}, {"f"}};
    const double game_before = engine_.time().time();
    const double real_before = engine_.time().real_time();
    // Of 20 equal draws, 0 and 1 take one each (5%), 2 to 5 move (20%), and 6 to 19 press a button
    // (70%).
    switch (std::uniform_int_distribution<int>(0, 19)(rng_)) {
        case 0:
            doing_ = "in the background";
            engine_.app_focus().report(false);
            driver_.wait(0.5);
            engine_.app_focus().report(true);
            ++counts_.backgrounds;
            break;
        case 1:
            doing_ = "changing scene";
            engine_.load_scene(std::uniform_int_distribution<int>(0, 1)(rng_) ? "MainMenu" : "gameplay");
            ++counts_.loads;
            break;
        case 2: case 3: case 4: case 5:
            doing_ = "moving";
            driver_.hold_only(moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng_)]);
            ++counts_.moves;
            break;
        default: {
            doing_       = "pressing a button";
            auto buttons = shown_buttons(engine_);
            // With an empty list, size() - 1 would wrap to a huge upper bound and index out of
            // range.
            if (!buttons.empty()) {
                driver_.click_object(*buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(rng_)]);
                ++counts_.presses;
            }
            break;
        }
    }
    doing_ = "playing";
    driver_.wait(0.25);
    // The 1/60 floor keeps the result above zero even if neither clock advanced.
    return std::max({engine_.time().time() - game_before, engine_.time().real_time() - real_before, 1.0 / 60});
}

}  // namespace reliability
