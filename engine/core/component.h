#pragma once
// Components: behaviour attached to a scene object. Every hook is optional; see the engine's
// lifecycle rules in engine/core/object_lifecycle.h.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine_scheduler.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;
class Collider;
struct Contact;

class Component : public Lifetime {
public:
    // Where a component is in its lifecycle; see engine/core/object_lifecycle.h.
    enum class Stage : unsigned char { unborn, created, live, asleep, destroying, gone };

    Component()                            = default;
    ~Component() override                  = default;

    SceneObject& object() const { return *object_; }
    Transform&   transform() const;
    Engine&      engine() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    Stage stage() const { return stage_; }
    // Enabled on an object that is active in the hierarchy.
    bool is_live() const { return stage_ == Stage::live; }

    // Hooks.
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void on_update() {}
    virtual void on_late_update() {}
    virtual void on_physics_step() {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_collision_enter(const Contact&) {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

    // Routines. start_routine runs the routine up to its first wait and gives its handle, which
    // engine().routines() answers about; it fails (an error in the log, nothing run, an empty
    // handle) when the object is not active in the hierarchy.
    RoutineHandle start_routine(Routine routine, std::string name = {});
    void stop_routine(std::string_view name);
    void stop_routine(RoutineHandle routine);
    void stop_all_routines();
    int  running_routines() const { return int(routines_.size()); }

    // A repeating timer in scaled time for the life of the component.
    void repeat(std::function<void()> op, double first_delay, double period);
    void cancel_repeats();

    // Readable name for log lines: the type and the object's name.
    std::string describe() const;

    // The per-frame hooks a type overrides, one bit each: only those are called each frame. Read
    // from the type when it is added, so an override that calls the base hook still counts.
    static constexpr unsigned char kUpdateHook  = 1;
    static constexpr unsigned char kLateHook    = 2;
    static constexpr unsigned char kPhysicsHook = 4;
    template <class T>
    static constexpr unsigned char frame_hooks_of() {
        static_assert(std::is_base_of_v<Component, T>);
        using Hook = void (Component::*)();
        unsigned char hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::on_update), Hook>) hooks |= kUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::on_late_update), Hook>) hooks |= kLateHook;
        if constexpr (!std::is_same_v<decltype(&T::on_physics_step), Hook>) hooks |= kPhysicsHook;
        return hooks;
    }

private:
    friend class Engine;
    friend class ObjectLifecycle;
    friend class RoutineScheduler;
    friend class SceneObject;

    SceneObject*       object_        = nullptr;
    unsigned long long serial_        = 0;               // creation order across the run
    bool               enabled_       = true;
    Stage              stage_         = Stage::unborn;
    unsigned char      frame_hooks_   = 0;               // kUpdateHook, kLateHook, kPhysicsHook
    bool               started_       = false;           // on_start has run
    bool               start_queued_  = false;           // in the start step's list
    // Per-frame dispatch: its place in each phase's list (-1: not there), or waiting to join.
    int                slots_[3]      = {-1, -1, -1};
    bool               joining_       = false;
    OwnedRoutines      routines_;            // its routines that have not ended, in start order
};

}  // namespace engine
