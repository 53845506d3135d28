#pragma once
// The frame loop of one engine: steps frames in the engine's order (see engine.h) through the
// parts that own each step (objects, routines, scenes), runs the fixed physics steps, calls the
// frame systems that other layers plug in, and ends the run on quit.
#include <functional>
#include <vector>

namespace engine {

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

    // --- quit: runs the quit handlers (the store flushes) once and marks the run as ended.
    void quit();
    bool quit_requested() const { return quit_requested_; }
    void on_quit(std::function<void()> handler) { quit_handlers_.push_back(std::move(handler)); }

private:
    void run_physics();

    Engine&                            engine_;
    std::vector<FrameSystem*>          systems_;
    double                             physics_accumulator_ = 0;
    std::vector<std::function<void()>> quit_handlers_;
    bool                               quit_requested_ = false;
};

}  // namespace engine
