#pragma once
// Finds an object below a root by a path of child names separated by '/' ("Door/Hinge").
// An empty path is the root itself; each step takes the first child of that name.
#include <string_view>

namespace engine {

class SceneObject;

SceneObject* find_by_path(SceneObject& root, std::string_view path);

}  // namespace engine
