#pragma once
// Scene objects: a name, a tag, a layer, an own active flag, a placement, ordered children and
// components. Only parents own children and only objects own components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class Engine;

class SceneObject : public Lifetime {
public:
    SceneObject(Engine& engine, std::string object_name);
    ~SceneObject() override;

    std::string name;
    std::string tag;
    int         layer = 0;
    Transform   transform{*this};

    bool active_self() const { return active_; }
    // destroy() was called on this object: it goes at the end of the frame.
    bool destroy_pending() const { return destroy_pending_; }
    bool active_in_hierarchy() const;
    void set_active(bool active);

    SceneObject*       parent() const { return parent_; }
    Scene*             scene() const;
    Engine&            engine() const { return engine_; }
    std::size_t        child_count() const { return children_.size(); }
    SceneObject&       child(std::size_t index) const { return *children_.at(index); }
    SceneObject*       find_child(std::string_view child_name) const;  // direct children only
    SceneObject*       find_descendant(std::string_view descendant_name) const;  // depth-first
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    std::size_t        sibling_index() const;
    bool               is_descendant_of(const SceneObject& other) const;

    // A new child at the end of the children.
    SceneObject& add_child(std::string child_name);
    // Moves this object under `parent` (or to the scene's roots when null), at the end of its
    // children. keep_world keeps the world placement; otherwise the local values are kept.
    void set_parent(SceneObject* parent, bool keep_world = true);

    template <class T, class... Args>
    T& add(Args&&... args) {
        auto  owned = std::make_unique<T>(std::forward<Args>(args)...);
        T&    ref   = *owned;
        attach_component(std::move(owned), Component::frame_hooks_of<T>());
        return ref;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->stage_ < Component::Stage::destroying) return t;
        return nullptr;
    }
    template <class T>
    T* get_in_parents() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* get_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy()) return nullptr;
        if (T* t = get<T>()) return t;
        for (auto& c : children_) {
            if (!include_inactive && !c->active_) continue;
            if (T* t = c->get_in_children<T>(include_inactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void get_all_in_children(std::vector<T*>& out, bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& c : children_)
            if (include_inactive || c->active_) c->get_all_in_children<T>(out, include_inactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Moves on whenever what a search by type could find here changes: a component joins, or one
    // begins its teardown. A search made at one count holds for as long as the count stays.
    unsigned long long components_version() const { return components_version_; }

private:
    friend class Engine;
    friend class ObjectLifecycle;
    friend class Scene;

    void attach_component(std::unique_ptr<Component> component, unsigned char frame_hooks);

    Engine&                                  engine_;
    Scene*                                   scene_  = nullptr;  // set on roots
    SceneObject*                             parent_ = nullptr;
    bool                                     active_ = true;
    bool                                     destroy_pending_ = false;
    unsigned long long                       components_version_ = 0;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>>   components_;
};

// One object's search by type kept between calls, for callers that ask the same question every
// frame: searched again only when the object asked about is another one, is gone, or its
// components changed since (an empty answer is kept as well).
template <class T>
class HeldComponent {
public:
    T* on(const SceneObject& object) {
        if (object_.get() != &object || version_ != object.components_version()) {
            object_  = Ref<SceneObject>(const_cast<SceneObject&>(object));
            version_ = object.components_version();
            found_   = object.get<T>();
        }
        return found_;
    }
    T* on(const Ref<SceneObject>& object) { return object ? on(*object) : nullptr; }

private:
    Ref<SceneObject>   object_;
    unsigned long long version_ = 0;
    T*                 found_   = nullptr;
};

}  // namespace engine
