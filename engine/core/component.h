#pragma once
// Components: behaviour attached to a scene object. Every hook is optional; see the engine's
// lifecycle rules in engine.h.
#include <functional>
#include <string>
#include <string_view>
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
    Component()                            = default;
    ~Component() override                  = default;

    SceneObject& object() const { return *object_; }
    Transform&   transform() const;
    Engine&      engine() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Enabled on an object that is active in the hierarchy.
    bool is_live() const { return live_; }

    // Hooks.
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void on_update() { absent_hooks_ |= kUpdateHook; }
    virtual void on_late_update() { absent_hooks_ |= kLateHook; }
    virtual void on_physics_step() { absent_hooks_ |= kPhysicsHook; }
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

private:
    friend class Engine;
    friend class SceneObject;
    friend class RoutineScheduler;

    static constexpr unsigned char kUpdateHook  = 1;
    static constexpr unsigned char kLateHook    = 2;
    static constexpr unsigned char kPhysicsHook = 4;

    SceneObject*       object_        = nullptr;
    unsigned long long serial_        = 0;
    bool               enabled_       = true;
    bool               created_       = false;
    bool               live_          = false;
    bool               started_       = false;
    bool               start_queued_  = false;
    bool               destroying_    = false;
    unsigned char      absent_hooks_  = 0;
    int                slots_[3]      = {-1, -1, -1};
    bool               joining_       = false;
    OwnedRoutines      routines_;            // its routines that have not ended, in start order
};

}  // namespace engine
