#pragma once
// The object lifecycle: which hooks a component has had, when the next ones run, and the per-frame
// dispatch lists. Components and objects report their changes here; the frame loop calls the
// steps (starts, joins, the per-frame phases, destroys).
//
// Stages of a component, in order (Component::Stage):
//   unborn      attached, on_create not run (its object has not been active in the hierarchy yet)
//   created     on_create has run; never enabled on an active object
//   live        enabled on an object active in the hierarchy; on_enable has run
//   asleep      on_disable has run since it was live (disabled, or its object deactivated)
//   destroying  being destroyed: on_disable (when it was live) done, on_destroy running
//   gone        on_destroy has run; its owner frees it before the walk ends
// on_start is a separate one-shot: it runs in the start step after the component first went live.
//
// Hook walks. A walk is one pass of the engine calling hooks: an activation (on_create, on_enable),
// a deactivation or disabling (on_disable), the start step, each per-frame phase, a destroy pass.
// What a hook changes in the walk takes effect on the data at once (an added component is on its
// object, `active_self()` reads the new value, a component that may no longer be live leaves the
// per-frame lists so the walk calls it no more), but the hooks those changes call for run when the
// outermost walk ends, object by object in the order of the changes, against the state of that
// moment (a change undone within the walk runs no hooks). No hook therefore runs inside another,
// with one exception: the end of a build scope (a template's `instantiate`, which promises its
// components are created and enabled before it returns) runs its activation at once.
// destroy() always waits for the end of the frame. Code that runs outside a walk (routines, timers,
// listeners, trigger and contact callbacks, main-thread work, callers of the engine) sees the hooks
// of its changes run before the change returns.
#include <cstddef>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Engine;
class SceneObject;
class Component;

class ObjectLifecycle {
public:
    // The per-frame phases, each with a dispatch list of the live components that have its hook.
    enum Phase { kUpdate = 0, kLate = 1, kPhysics = 2 };

    explicit ObjectLifecycle(Engine& engine) : engine_(engine) {}
    ObjectLifecycle(const ObjectLifecycle&)            = delete;
    ObjectLifecycle& operator=(const ObjectLifecycle&) = delete;

    // --- build scopes: objects and components made inside one start their lifecycle together when
    // the outermost scope ends.
    void begin_build() { ++building_; }
    void end_build();
    bool building() const { return building_ > 0; }
    bool walking() const { return depth_ > 0; }

    // --- changes reported by objects and components
    void object_made(SceneObject& root);          // a root made in a scene
    void component_added(SceneObject& object);
    void enabled_changed(Component& component);
    void placement_in_tree_changed(SceneObject& object);  // its active flag or its parent changed

    // --- frame steps
    void run_starts();                 // pending on_start calls
    void apply_joins();                // started live components join the per-frame lists
    void run_phase(Phase phase);       // one per-frame hook of every listed component, in creation order
    void compact_lists();              // holes left by components that left the lists

    // --- destroys, at the end of the frame; children go with their parent
    void destroy(SceneObject& object);
    void destroy(Component& component);
    void apply_destroys();
    // Every hook of leaving (on_disable, on_destroy) for an object and its children, at once (a
    // scene that goes); the caller frees it inside a Walk, so that what those hooks change is
    // applied after it is gone.
    void tear_down(SceneObject& object);

    // One hook walk, open while it lives; the outermost one applies the deferred changes as it ends.
    class Walk {
    public:
        explicit Walk(ObjectLifecycle& lifecycle);
        ~Walk();
        Walk(const Walk&)            = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        ObjectLifecycle&   lifecycle_;
        unsigned long long outer_limit_;
    };

    unsigned long long next_serial() { return next_serial_++; }

private:
    void reconcile(SceneObject& object);
    void wake(SceneObject& object);
    void put_to_sleep(SceneObject& object);
    void defer(SceneObject& object);
    void settle();
    void withdraw_stale(SceneObject& object);
    void enliven(Component& c);
    void deaden(Component& c);
    void join_lists(Component& c);
    void leave_lists(Component& c);
    void tear_down_component(Component& c);
    static bool made_earlier(const Component* a, const Component* b);

    Engine&                       engine_;
    int                           building_ = 0;
    std::vector<SceneObject*>     built_roots_;    // roots and objects given components in the build

    int                           depth_      = 0;     // walks running, nested
    bool                          settling_   = false;
    unsigned long long            walk_limit_ = 0;     // components numbered from here joined in the walk
    std::vector<Ref<SceneObject>> deferred_;           // objects to bring in line when the walk ends

    unsigned long long            next_serial_ = 1;
    std::vector<Component*>       lists_[3];
    std::size_t                   holes_[3] = {0, 0, 0};
    std::vector<Component*>       joins_;
    std::vector<Component*>       starts_;
    std::vector<Ref<SceneObject>> destroy_objects_;
    std::vector<Ref<Component>>   destroy_components_;
};

}  // namespace engine
