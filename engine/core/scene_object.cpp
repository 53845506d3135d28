/*
 * Keeps the object tree and tells the engine's lifecycle about changes to it. An object is owned
 * either by its parent's children_ or by its scene's roots_, and only a root stores the scene, so
 * scene() climbs to find it. Moves and active changes are made first and reported afterwards, and
 * only for objects that are in a scene.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string object_name) : name(std::move(object_name)), engine_(engine) {}

SceneObject::~SceneObject() {
    // Components go before children so that a component never outlives what it points into.
    components_.clear();
    children_.clear();
}

bool SceneObject::active_in_hierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

Scene* SceneObject::scene() const {
    const SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

void SceneObject::set_active(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (scene()) engine_.lifecycle().placement_in_tree_changed(*this);
}

SceneObject* SceneObject::find_child(std::string_view child_name) const {
    for (auto& c : children_)
        if (c->name == child_name) return c.get();
    return nullptr;
}

// Each child's subtree is searched before the next sibling: with children A (holding an X) and X,
// a search for X gives the one under A.
SceneObject* SceneObject::find_descendant(std::string_view descendant_name) const {
    for (auto& c : children_) {
        if (c->name == descendant_name) return c.get();
        if (SceneObject* d = c->find_descendant(descendant_name)) return d;
    }
    return nullptr;
}

std::size_t SceneObject::sibling_index() const {
    // An object with neither parent nor scene falls back to its own children, where it can't be
    // found, so the result is 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

// Starts at the parent, so an object is not its own descendant; set_parent tests that case
// separately.
bool SceneObject::is_descendant_of(const SceneObject& other) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

SceneObject& SceneObject::add_child(std::string child_name) {
    auto  owned = std::make_unique<SceneObject>(engine_, std::move(child_name));
    auto& child = *owned;
    child.parent_ = this;
    children_.push_back(std::move(owned));
    return child;
}

void SceneObject::set_parent(SceneObject* new_parent, bool keep_world) {
    if (new_parent == parent_ && (new_parent || scene_)) return;
    // Without this check the object would end up owning itself through its own subtree.
    if (new_parent && (new_parent == this || new_parent->is_descendant_of(*this))) {
        log_error("set_parent: '" + name + "' cannot become a child of its own descendant '" + new_parent->name + "'");
        return;
    }
    // Read while the old parent is still linked, since the same local values mean another world
    // placement under a new one.
    Vec3 world_pos = transform.position();
    Quat world_rot = transform.rotation();

    // Looked up before detaching, because scene() depends on the parent links changed below.
    Scene*                       home = scene();
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto  it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
        // Moved out before the erase, which would otherwise destroy this object in the middle of
        // its own method.
        self     = std::move(*it);
        siblings.erase(it);
    } else if (scene_) {
        self = scene_->release(*this);
    }
    // An object that no parent or scene owns can't be moved and stays as it was.
    if (!self) return;

    if (new_parent) {
        parent_ = new_parent;
        scene_  = nullptr;
        new_parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        // A child moved to the roots stays in its own scene; without one it goes to the active
        // scene, or to a new one when none is open.
        Scene* target = home ? home : engine_.active_scene();
        if (!target) target = &engine_.open_empty_scene("untitled");
        target->adopt(std::move(self));
    }
    transform.parent_changed();
    if (keep_world) {
        transform.set_position(world_pos);
        transform.set_rotation(world_rot);
    }
    // Reported last, when links and placement are final.
    if (scene()) engine_.lifecycle().placement_in_tree_changed(*this);
}

void SceneObject::attach_component(std::unique_ptr<Component> component, unsigned char frame_hooks) {
    Component& c   = *component;
    c.object_      = this;
    c.serial_      = engine_.lifecycle().next_serial();
    c.frame_hooks_ = frame_hooks;
    components_.push_back(std::move(component));
    // Makes a HeldComponent search again, even one that holds an empty answer.
    ++components_version_;
    engine_.lifecycle().component_added(*this);
}

}  // namespace engine
