#pragma once
// The frame loop of one engine: steps frames in the engine's order (see engine.h), keeps the
// per-phase dispatch lists of the components that override a per-frame hook, calls the frame
// systems that other layers plug in, and ends the run on quit.
//
// Dispatch lists: one list per phase (update, late update, physics step) of the live components
// whose type overrides that hook (Component::frame_hooks_of), in creation order. A component joins at the next join point once it
// has started; one that leaves leaves a hole, compacted at the end of the frame, so a list is
// never reordered while it is walked.
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

class Component;
class Engine;

// Work that another layer plugs into the frame (physics, input, drawing).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void fixed_step(double /*dt*/) {}      // step 3, once per due step, after on_physics_step
    virtual void input_step() {}                   // step 4
    virtual void draw() {}                         // step 8
    virtual void end_of_frame() {}                 // step 9, after destroys
    virtual void release_unused_assets() {}        // on Engine::release_unused_assets()
};

class FrameLoop {
public:
    explicit FrameLoop(Engine& engine) : engine_(engine) {}
    FrameLoop(const FrameLoop&)            = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // --- frames
    // Runs one frame; real_dt is ignored headless (the virtual clock's step is used).
    void run_frame(double real_dt = 0);
    // These stop early once the run has quit.
    void run_frames(int count);
    void run_seconds(double scaled_seconds);  // frames until that much scaled time has passed
    void run_real_seconds(double real_seconds);

    // --- frame systems, called in the order they were added
    void add_system(FrameSystem& system);
    void remove_system(FrameSystem& system);
    // Calls `step` on every system, each guarded as `where`; a system may remove itself meanwhile.
    void for_each_system(const char* where, void (FrameSystem::*step)());

    // --- dispatch lists
    enum Phase { kUpdate = 0, kLate = 1, kPhysics = 2 };
    static constexpr int kPhaseCount = 3;
    void join(Component& c);
    void leave(Component& c);
    // The join point: started live components waiting to join take their place by creation order.
    void apply_joins();
    // Components listed in a phase (holes not counted).
    std::size_t listed(Phase phase) const;

    // --- quit: runs the quit handlers (the store flushes) once and marks the run as ended.
    void quit();
    bool quit_requested() const { return quit_requested_; }
    void on_quit(std::function<void()> handler) { quit_handlers_.push_back(std::move(handler)); }

private:
    void run_phase(Phase phase, void (Component::*hook)(), const char* hook_name);
    void run_physics();
    void compact_lists();

    Engine&                            engine_;
    std::vector<FrameSystem*>          systems_;
    std::vector<Component*>            lists_[kPhaseCount];
    std::size_t                        holes_[kPhaseCount] = {0, 0, 0};
    std::vector<Component*>            joins_;               // waiting to join; null: left meanwhile
    double                             physics_accumulator_ = 0;
    std::vector<std::function<void()>> quit_handlers_;
    bool                               quit_requested_ = false;
};

}  // namespace engine
