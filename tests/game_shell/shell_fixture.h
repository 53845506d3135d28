#pragma once
// Start-up tests: a fresh engine whose build list is the game's scene table (each scene holds one
// object named after it), the run's ad facade, and small helpers for panel objects.
#include <string>

#include "engine/core/engine.h"
#include "game/shell/scene_table.h"
#include "tests/game_shell/ad_watch.h"
#include "tests/support/fixture.h"

namespace shell_tests {

class ShellTest : public testing_support::EngineTest {
protected:
    ShellTest() { use_scene_table(); }

    void use_scene_table() {
        std::vector<engine::SceneEntry> entries;
        for (const auto& slot : game::scene_table::kScenes) {
            std::string name(slot.name);
            entries.push_back({slot.index, name, [name](engine::Scene& s) { s.create(name); }});
        }
        engine().set_build_list(std::move(entries));
    }
    std::string active_scene() const {
        auto* scene = const_cast<ShellTest*>(this)->engine().active_scene();
        return scene ? scene->name() : std::string();
    }
    engine::Ref<engine::SceneObject> panel(const std::string& name, bool shown = false) {
        auto& o = make(name);
        o.set_active(shown);
        return engine::Ref<engine::SceneObject>(o);
    }
    static bool shown(const engine::Ref<engine::SceneObject>& o) { return o && o->active_in_hierarchy(); }
};

}  // namespace shell_tests
