#include "scenes/gameplay_scene.h"

#include "scenes/gameplay/gameplay_builder.h"
#include "scenes/scene_checks.h"

namespace scenes {

void build_gameplay_scene(engine::Scene& scene) {
    city_play::GameplayChecks made = city_play::assemble_gameplay(scene);
    // The scene's check list reads what the assembly wired and required.
    SceneChecks& checks = checks_of(scene);
    for (const auto& b : made.buttons)
        if (b.button) checks.record(*b.button, b.operation);
    for (auto& r : made.required) checks.require(r.component, r.field, r.component, std::move(r.is_set));
}

}  // namespace scenes
