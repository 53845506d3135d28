#pragma once
// The engine of one app run: a facade owning its parts (the frame loop, the scene loader, objects,
// routines and timers, time and the platform services). One frame, in this order:
//   1. main-thread queue; a requested scene load is applied
//   2. pending on_start calls (then new components join the per-frame lists)
//   3. physics: per due fixed step of 0.02 s scaled time, on_physics_step, world step, callbacks
//   4. input and user-interface events
//   5. on_update, in creation order
//   6. routines whose wait is over resume; repeating timers fire
//   7. on_late_update
//   8. drawing (windowed only)
//   9. end of frame: pending destroys; background scene loads advance
// Exceptions escaping a hook, a routine, a listener or a timer are caught and logged; the frame
// goes on.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/object_lifecycle.h"
#include "engine/core/operations.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/core/programming_error.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/services.h"
#include "engine/core/time.h"

namespace engine {

struct EngineConfig {
    bool                  headless    = true;
    double                frame_time  = 1.0 / 60.0;   // the headless virtual clock's step
    std::filesystem::path data_dir;                    // empty: no log file
    unsigned long long    seed        = 1;
    int                   device_ram_mb = 0;           // 0: the machine's own
    bool                  echo_log    = true;
    // A run that repeats exactly (headless runs of the app): the SDK stand-ins' workers deliver on
    // the main thread at the next frame (engine/core/worker.h), and the wall clock runs on the
    // engine's real time from `wall_clock_start` (Unix seconds; none: the system clock at start).
    bool                      workers_on_main_thread = false;
    bool                      virtual_wall_clock     = false;
    std::optional<long long>  wall_clock_start;
    // Programming errors stop the run (engine/core/programming_error.h); always so in debug builds.
    bool                      fatal_programming_errors = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&)            = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the current app run (the newest one alive).
    static Engine& current();
    static Engine* current_or_null();

    const EngineConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }

    // The parts, for components through engine(); the calls below forward to them.
    FrameLoop&             frames() { return frames_; }
    SceneLoader&           scenes() { return scenes_; }
    const SceneLoader&     scenes() const { return scenes_; }
    ObjectLifecycle&       lifecycle() { return lifecycle_; }
    const ObjectLifecycle& lifecycle() const { return lifecycle_; }

    // --- frames
    // Runs one frame; real_dt is ignored headless (the virtual clock's step is used).
    void run_frame(double real_dt = 0) { frames_.run_frame(real_dt); }
    void run_frames(int count) { frames_.run_frames(count); }
    void run_seconds(double scaled_seconds) { frames_.run_seconds(scaled_seconds); }  // that much scaled time
    void run_real_seconds(double real_seconds) { frames_.run_real_seconds(real_seconds); }
    Time&       time() { return time_; }
    const Time& time() const { return time_; }
    // Routines and repeating timers of the components (step 6).
    RoutineScheduler&       routines() { return routines_; }
    const RoutineScheduler& routines() const { return routines_; }
    // Real time passes with no frame run (a full-screen ad on a phone).
    void pass_real_time(double seconds) {
        const double before = time_.real_time();
        time_.pass_real_time(seconds);
        wall_clock_.pass(time_.real_time() - before);
    }

    // --- scenes
    void set_build_list(std::vector<SceneEntry> entries) { scenes_.set_build_list(std::move(entries)); }
    const std::vector<SceneEntry>& build_list() const { return scenes_.build_list(); }
    const SceneEntry* find_entry(std::string_view name) const { return scenes_.find_entry(name); }
    const SceneEntry* find_entry(int index) const { return scenes_.find_entry(index); }
    bool load_scene(std::string_view name) { return scenes_.load_scene(name); }  // at the next frame's start
    bool load_scene(int index) { return scenes_.load_scene(index); }
    std::shared_ptr<BackgroundLoad> load_scene_in_background(std::string_view name) {
        return scenes_.load_scene_in_background(name);
    }
    void   keep_across_loads(SceneObject& root) { scenes_.keep_across_loads(root); }
    Scene* active_scene() const { return scenes_.active_scene(); }
    Scene& kept_objects() { return scenes_.kept_objects(); }
    // A scene made directly (tests, tools): it becomes the active scene.
    Scene& open_empty_scene(std::string name = "test", int index = -1) {
        return scenes_.open_empty_scene(std::move(name), index);
    }
    void release_unused_assets() { scenes_.release_unused_assets(); }
    const std::vector<std::unique_ptr<Scene>>& open_scenes() const { return scenes_.open_scenes(); }

    // --- objects
    // Objects and components made inside a build scope start their lifecycle together when the
    // outermost scope ends (scene builders and templates run inside one).
    class BuildScope {
    public:
        explicit BuildScope(Engine& e) : lifecycle_(e.lifecycle()) { lifecycle_.begin_build(); }
        ~BuildScope() { lifecycle_.end_build(); }
        BuildScope(const BuildScope&)            = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        ObjectLifecycle& lifecycle_;
    };
    SceneObject& create_object(std::string name);  // a root of the active scene
    using Template = std::function<void(SceneObject&)>;
    SceneObject& instantiate(const Template& build, const Vec3& position, const Quat& rotation);
    // At the end of the frame; until then the target still exists.
    void destroy(SceneObject& object) { lifecycle_.destroy(object); }
    void destroy(Component& component) { lifecycle_.destroy(component); }
    template <class T>
    T* find_first() const {
        return scenes_.find_first<T>();
    }
    template <class T>
    std::vector<T*> find_all(bool include_inactive = false) const {
        return scenes_.find_all<T>(include_inactive);
    }
    // First object of that name in the loaded scenes (depth-first); active_only skips inactive ones.
    SceneObject* find_object(std::string_view name, bool active_only = false) const {
        return scenes_.find_object(name, active_only);
    }
    // Visits objects depth-first over kept objects then open scenes; stop by returning false.
    void visit_objects(const std::function<bool(SceneObject&)>& visit) const { scenes_.visit_objects(visit); }

    // --- systems and services
    void add_system(FrameSystem& system) { frames_.add_system(system); }
    void remove_system(FrameSystem& system) { frames_.remove_system(system); }
    Log&               log() { return log_; }
    Random&            random() { return random_; }
    MainThreadQueue&   main_queue() { return main_queue_; }
    WallClock&         wall_clock() { return wall_clock_; }
    Device&            device() { return device_; }
    Links&             links() { return links_; }
    OperationRegistry& operations() { return operations_; }
    AppFocus&          app_focus() { return app_focus_; }

    // Typed services of the other layers (the store, physics, audio, ...), owned here.
    template <class T>
    T* service() const {
        for (const ServiceSeen& seen : services_seen_)
            if (seen.type == &typeid(T)) return static_cast<T*>(seen.service);
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end()) return nullptr;
        const auto* held = std::any_cast<std::shared_ptr<T>>(&it->second);
        return held ? held->get() : nullptr;
    }
    // The installed service; one used before it is installed is a programming error, repaired
    // where that is not fatal by installing it now.
    template <class T>
    T& require_service(void (*install)(Engine&)) {
        if (T* s = service<T>()) return *s;
        programming_error("the " + readable_type_name(typeid(T)) +
                          " service is used before it is installed: call engine::install_modules() (or the module's "
                          "install) when the engine is made");
        install(*this);
        return *service<T>();
    }
    // Whether the service is installed already: a second install is a programming error, repaired
    // where that is not fatal by keeping the first (whatever holds it stays valid).
    template <class T>
    bool installed_already() {
        if (!service<T>()) return false;
        programming_error("the " + readable_type_name(typeid(T)) +
                          " service is installed twice: install each module once, when the engine is made "
                          "(engine::install_modules() installs them all)");
        return true;
    }
    template <class T>
    void set_service(std::shared_ptr<T> s) {
        auto key = std::type_index(typeid(T));
        if (!services_.contains(key)) service_order_.push_back(key);
        std::erase_if(services_seen_, [&](const ServiceSeen& seen) { return std::type_index(*seen.type) == key; });
        services_seen_.push_back({&typeid(T), s.get()});
        services_[key] = std::move(s);
    }

    // Quit: runs the quit handlers (the store flushes) and marks the run as ended.
    void quit() { frames_.quit(); }
    bool quit_requested() const { return frames_.quit_requested(); }
    void on_quit(std::function<void()> handler) { frames_.on_quit(std::move(handler)); }

    // Calls fn, catching and logging anything it throws as an error from `where`.
    template <class Fn>
    bool guarded(std::string_view where, Fn&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            report_exception(where, e.what());
        } catch (...) {
            report_exception(where, "unknown exception");
        }
        return false;
    }
    // The same for a hook of a component; its description is built only when something is thrown,
    // so the guard costs nothing on the way through.
    template <class Fn>
    bool guarded(const Component& component, std::string_view hook, Fn&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            report_exception(component, hook, e.what());
        } catch (...) {
            report_exception(component, hook, "unknown exception");
        }
        return false;
    }
    void report_exception(std::string_view where, std::string_view what);
    void report_exception(const Component& component, std::string_view hook, std::string_view what);

    // Counters for the frame-time display and tests.
    std::size_t live_component_count() const;
    std::size_t routine_count() const { return routines_.running_count(); }

private:
    friend class Component;
    friend class SceneObject;
    friend class Scene;
    RoutineHandle start_routine(Component& owner, Routine routine, std::string name);

    EngineConfig                            config_;
    Log                                     log_;
    Time                                    time_;
    Random                                  random_;
    MainThreadQueue                         main_queue_;
    WallClock                               wall_clock_;
    Device                                  device_;
    Links                                   links_;
    AppFocus                                app_focus_;
    OperationRegistry                       operations_;
    std::unordered_map<std::type_index, std::any> services_;
    std::vector<std::type_index>            service_order_;  // services end in reverse order
    // The services by the address of their type's description, looked through before the map
    // (which hashes the type's name): a service is asked for many times a frame. Written only
    // where a service is set, so lookups from other threads only read it.
    struct ServiceSeen {
        const std::type_info* type    = nullptr;
        void*                 service = nullptr;
    };
    std::vector<ServiceSeen>                services_seen_;
    ObjectLifecycle                         lifecycle_{*this};  // before the scenes: outlives them
    FrameLoop                               frames_{*this};
    SceneLoader                             scenes_{*this};

    RoutineScheduler                        routines_{time_, log_};

    Engine*                                 previous_current_ = nullptr;
};

}  // namespace engine
