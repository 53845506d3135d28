/*
 * Walks down from the root one name at a time and gives null once a step finds no child.
 */
#include "engine/media/object_path.h"

#include "engine/core/scene_object.h"

namespace engine {

SceneObject* find_by_path(SceneObject& root, std::string_view path) {
    SceneObject* at = &root;
    while (at && !path.empty()) {
        const auto  slash = path.find('/');
        const auto  step  = path.substr(0, slash);
        path              = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are skipped, so "/Door//Hinge/" leads to the same object as "Door/Hinge".
        if (!step.empty()) at = at->find_child(step);
    }
    return at;
}

}  // namespace engine
