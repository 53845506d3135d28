#include "scenes/build_list.h"

#include <string>

#include "engine/core/scene_object.h"
#include "scenes/gameplay_scene.h"

namespace scenes {

namespace {

// Placeholder assembly until the real scenes are written: each scene holds one root object
// named after the scene, so loads can be seen and checked.
engine::SceneEntry placeholder(int index, std::string name) {
    engine::SceneBuilder build = [name](engine::Scene& scene) { scene.create(name); };
    return engine::SceneEntry{index, std::move(name), std::move(build)};
}

}  // namespace

std::vector<engine::SceneEntry> build_list() {
    return {
        placeholder(0, "boot"),
        placeholder(1, "splash"),
        placeholder(2, "Loading"),
        placeholder(3, "MainMenu"),
        engine::SceneEntry{4, "gameplay", build_gameplay_scene},
    };
}

}  // namespace scenes
