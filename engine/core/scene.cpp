/*
 * Owns a scene's root objects through roots_: create and adopt put them in, release hands
 * ownership back to the caller.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

Scene::~Scene() { roots_.clear(); }

SceneObject& Scene::create(std::string object_name) {
    auto  owned = std::make_unique<SceneObject>(engine_, std::move(object_name));
    // Taken before the move, which empties owned but leaves the object in place.
    auto& obj   = *owned;
    adopt(std::move(owned));
    engine_.lifecycle().object_made(obj);
    return obj;
}

SceneObject* Scene::find(std::string_view object_name) const {
    // Each root's subtree is searched before the next root, so a descendant of the first beats a
    // later root of the same name.
    for (auto& r : roots_) {
        if (r->name == object_name) return r.get();
        if (SceneObject* d = r->find_descendant(object_name)) return d;
    }
    return nullptr;
}

std::unique_ptr<SceneObject> Scene::release(SceneObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == &root; });
    if (it == roots_.end()) return nullptr;
    auto owned    = std::move(*it);
    roots_.erase(it);
    owned->scene_ = nullptr;
    return owned;
}

void Scene::adopt(std::unique_ptr<SceneObject> root) {
    root->scene_  = this;
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
}

}  // namespace engine
