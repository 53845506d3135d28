#include "engine/core/engine.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "engine/core/app_statics.h"

namespace engine {

namespace {
Engine* g_current = nullptr;  // the app-run registry's engine
constexpr int kPreparationFrames = 2;
constexpr int kMaxPhysicsStepsPerFrame = 50;
}  // namespace

struct Engine::Timer {
    Ref<Component>        owner;
    Component*            raw = nullptr;
    std::function<void()> op;
    double                next   = 0;
    double                period = 0;
    bool                  dead   = false;
};

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    previous_current_ = g_current;
    g_current         = this;
    reset_app_statics();
    log_.set_echo(config_.echo_log);
    if (!config_.data_dir.empty()) {
        std::error_code ec;
        // Only a folder made here is limited to its owner; an existing one keeps its permissions.
        if (std::filesystem::create_directories(config_.data_dir, ec))
            std::filesystem::permissions(config_.data_dir, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, ec);
        log_.open_file(config_.data_dir / "streetline.log");
    }
    if (config_.device_ram_mb > 0) device_.set_memory_override(config_.device_ram_mb);
    if (config_.virtual_wall_clock) {
        // Held within the clock's range (about 1678 to 2262), so that no start overflows it.
        constexpr long long kLimit = 9'000'000'000LL;
        wall_clock_.run_virtually(config_.wall_clock_start
                                      ? WallClock::TimePoint(std::chrono::seconds(std::clamp(*config_.wall_clock_start, -kLimit, kLimit)))
                                      : std::chrono::system_clock::now());
    }
    kept_ = std::make_unique<Scene>(*this, "kept across loads", -1);
}

Engine::~Engine() {
    unload_open_scenes();
    {
        ObjectLifecycle::Walk walk(lifecycle_);
        for (auto& root : kept_->roots_) lifecycle_.tear_down(*root);
        kept_->roots_.clear();
    }
    for (Routine::Handle h : routines_)
        if (h) h.destroy();
    routines_.clear();
    timers_.clear();
    // Later services stand on earlier ones (an SDK on the store and the log): end them first.
    for (auto it = service_order_.rbegin(); it != service_order_.rend(); ++it) services_.erase(*it);
    services_.clear();
    g_current = previous_current_;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running: create an Engine first");
    return *g_current;
}

Engine* Engine::current_or_null() { return g_current; }

void Engine::report_exception(std::string_view where, std::string_view what) {
    log_.write(LogLevel::error, "Exception in " + std::string(where) + ": " + std::string(what));
}

void Engine::report_exception(const Component& component, std::string_view hook, std::string_view what) {
    report_exception(component.describe() + " " + std::string(hook), what);
}

// ---------------------------------------------------------------- frames

void Engine::run_frame(double real_dt) {
    time_.begin_frame(config_.headless || real_dt <= 0 ? config_.frame_time : real_dt);
    wall_clock_.pass(time_.real_delta_time());
    log_.pass_time(time_.real_time());

    // 1. main-thread queue, requested scene load
    main_queue_.drain([this](const std::function<void()>& work) { guarded("main-thread work", work); });
    if (pending_load_) {
        const SceneEntry* entry = pending_load_;
        pending_load_           = nullptr;
        apply_scene_load(*entry);
    }
    // 2. starts, then the new members join the per-frame lists
    lifecycle_.run_starts();
    lifecycle_.apply_joins();
    // 3. physics
    run_physics();
    // 4. input and interface events
    for (auto* s : std::vector<FrameSystem*>(systems_)) guarded("input", [&] { s->input_step(); });
    // 5. updates
    lifecycle_.run_phase(ObjectLifecycle::kUpdate);
    // 6. routines and timers
    resume_routines();
    fire_timers();
    // 7. late updates
    lifecycle_.run_phase(ObjectLifecycle::kLate);
    // 8. drawing
    if (!config_.headless)
        for (auto* s : std::vector<FrameSystem*>(systems_)) guarded("draw", [&] { s->draw(); });
    // 9. end of frame
    lifecycle_.apply_destroys();
    advance_background_loads();
    lifecycle_.apply_destroys();
    lifecycle_.compact_lists();
    for (auto* s : std::vector<FrameSystem*>(systems_)) guarded("end of frame", [&] { s->end_of_frame(); });
}

void Engine::run_frames(int count) {
    for (int i = 0; i < count && !quit_requested_; ++i) run_frame();
}

void Engine::run_seconds(double scaled_seconds) {
    double end = time_.time() + scaled_seconds - Time::kWaitTolerance;
    // A stopped clock (time scale 0) or a slowed one never reaches the end: give up after this many
    // times the frames the span needs at full speed, plus a few.
    constexpr long long kSlowClockFactor = 4;
    constexpr long long kExtraFrames     = 10;
    const long long     limit = static_cast<long long>(scaled_seconds / config_.frame_time) * kSlowClockFactor + kExtraFrames;
    long long           frames = 0;
    while (time_.time() < end && !quit_requested_) {
        if (frames++ == limit) {
            log_.write(LogLevel::warning, "run_seconds: the game clock did not reach the end after " + std::to_string(limit) +
                                              " frames (time scale " + std::to_string(time_.time_scale()) + "); stopped early");
            return;
        }
        run_frame();
    }
}

void Engine::run_real_seconds(double real_seconds) {
    double end = time_.real_time() + real_seconds - Time::kWaitTolerance;
    while (time_.real_time() < end && !quit_requested_) run_frame();
}

void Engine::run_physics() {
    physics_accumulator_ += time_.delta_time();
    int steps = 0;
    while (physics_accumulator_ >= Time::kFixedStep - Time::kWaitTolerance && steps < kMaxPhysicsStepsPerFrame) {
        physics_accumulator_ -= Time::kFixedStep;
        ++steps;
        time_.set_in_fixed_step(true);
        lifecycle_.run_phase(ObjectLifecycle::kPhysics);
        for (auto* s : std::vector<FrameSystem*>(systems_)) guarded("physics", [&] { s->fixed_step(Time::kFixedStep); });
        time_.set_in_fixed_step(false);
    }
    if (steps == kMaxPhysicsStepsPerFrame) physics_accumulator_ = 0;
}

// ---------------------------------------------------------------- routines and timers

bool Engine::start_routine(Component& owner, Routine routine, std::string name) {
    if (!routine.handle()) return false;
    if (owner.stage() >= Component::Stage::destroying || !owner.object().active_in_hierarchy()) {
        log_.write(LogLevel::error, "Cannot start routine '" + name + "' because the object of " + owner.describe() +
                                        " is not active");
        return false;
    }
    const Routine::Handle h = routine.release();
    RoutineState&         s = h.promise().own_state;
    h.promise().state       = &s;
    s.current               = h;
    s.clock                 = &time_;
    s.owner                 = &owner;
    s.slot                  = unsigned(routines_.size());
    routines_.push_back(h);
    owner.routines_.push_back({h, std::move(name)});
    step_routine(h);
    return true;
}

// Runs a routine up to its next wait and notes the frame it waits from. A routine that finished,
// threw or was cancelled during the step ends here.
[[gnu::always_inline]] inline void Engine::step_routine(Routine::Handle h) {
    RoutineState& s = h.promise().own_state;
    s.running       = true;
    s.current.resume();
    s.running         = false;
    s.suspended_frame = time_.frame_count();
    if (!h.done() && !s.cancelled) [[likely]] return;
    finish_routine(h);
}

// Ends a routine after its last step; its error, if any, goes to the log under its owner's name.
void Engine::finish_routine(Routine::Handle h) {
    const RoutineState& s = h.promise().own_state;
    if (h.done() && h.promise().error) {
        const std::string where = s.owner->describe() + " routine " + routine_name(*s.owner, h);
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            report_exception(where, ex.what());
        } catch (...) {
            report_exception(where, "unknown exception");
        }
    }
    end_routine(h);
}

std::string Engine::routine_name(const Component& owner, Routine::Handle h) {
    for (const auto& own : owner.routines_)
        if (own.handle == h) return own.name;
    return {};
}

// Takes a routine (not in a step) off its owner and the engine's list and destroys it.
void Engine::end_routine(Routine::Handle h) {
    RoutineState& s = h.promise().own_state;
    std::erase_if(s.owner->routines_, [h](const Component::OwnRoutine& own) { return own.handle == h; });
    routines_[s.slot] = {};
    routines_dirty_   = true;
    h.destroy();
}

void Engine::resume_routines() {
    const std::size_t        n     = routines_.size();
    const unsigned long long frame = time_.frame_count();
    const double             now   = time_.time() + Time::kWaitTolerance;
    const double             real  = time_.real_time() + Time::kWaitTolerance;
    constexpr std::size_t    kAhead = 8;  // frames are scattered on the heap: fetch them ahead of use
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            if (void* ahead = routines_[i + kAhead].address()) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(static_cast<char*>(ahead) + 64);
            }
        const Routine::Handle h = routines_[i];
        if (!h) continue;
        const RoutineState& s = h.promise().own_state;
        if (s.running || s.suspended_frame >= frame) continue;
        switch (s.wake) {
            case WakeKind::scaled_time:
                if (now < s.wake_at) continue;
                break;
            case WakeKind::real_time:
                if (real < s.wake_at) continue;
                break;
            default: break;
        }
        step_routine(h);
    }
    if (routines_dirty_) {
        std::size_t kept = 0;
        for (Routine::Handle h : routines_) {
            if (!h) continue;
            h.promise().own_state.slot = unsigned(kept);
            routines_[kept++]          = h;
        }
        routines_.resize(kept);
        routines_dirty_ = false;
    }
}

// Ends the routines of one component (those in a step end when their step does); the work is
// in proportion to that component's own routines.
void Engine::end_routines_of(Component& c) {
    auto& own = c.routines_;
    for (std::size_t i = 0; i < own.size();) {
        const Routine::Handle h = own[i].handle;
        RoutineState&         s = h.promise().own_state;
        if (s.running) {
            s.cancelled = true;
            ++i;
        } else {
            end_routine(h);  // takes it off `own`
        }
    }
}

void Engine::stop_routine(Component& owner, std::string_view name) {
    auto& own = owner.routines_;
    for (std::size_t i = 0; i < own.size();) {
        const Routine::Handle h = own[i].handle;
        RoutineState&         s = h.promise().own_state;
        if (own[i].name != name || s.running) {
            if (own[i].name == name) s.cancelled = true;
            ++i;
        } else {
            end_routine(h);
        }
    }
}

void Engine::add_timer(Component& owner, std::function<void()> op, double first_delay, double period) {
    auto t    = std::make_unique<Timer>();
    t->owner  = Ref<Component>(owner);
    t->raw    = &owner;
    t->op     = std::move(op);
    t->next   = time_.time() + first_delay;
    t->period = period;
    timers_.push_back(std::move(t));
}

void Engine::cancel_timers(Component& owner) {
    for (auto& t : timers_)
        if (t->raw == &owner) t->dead = true;
}

void Engine::fire_timers() {
    if (timers_.empty()) return;
    const double      now = time_.time() + Time::kWaitTolerance;
    const std::size_t n   = timers_.size();
    bool              any_dead = false;
    for (std::size_t i = 0; i < n; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || !t->owner) {
            t->dead = any_dead = true;
            continue;
        }
        // A timer behind by more than this many periods (a long frame, a tiny period) catches up
        // over the next frames instead of firing without end in this one.
        constexpr int kMaxFiresPerFrame = 100;
        int           fires             = 0;
        while (!t->dead && t->owner && now >= t->next) {
            if (fires++ == kMaxFiresPerFrame) {
                log_.write(LogLevel::warning, t->raw->describe() + " repeating timer: more than " +
                                                  std::to_string(kMaxFiresPerFrame) + " periods behind; the rest fire later");
                break;
            }
            t->next += t->period > 0 ? t->period : std::numeric_limits<double>::infinity();
            guarded(*t->raw, "repeating timer", t->op);
        }
    }
    if (any_dead) std::erase_if(timers_, [](auto& t) { return t->dead; });
}

// ---------------------------------------------------------------- scenes

void Engine::set_build_list(std::vector<SceneEntry> entries) { build_list_ = std::move(entries); }

const SceneEntry* Engine::find_entry(std::string_view name) const {
    for (auto& e : build_list_)
        if (e.name == name) return &e;
    return nullptr;
}

const SceneEntry* Engine::find_entry(int index) const {
    for (auto& e : build_list_)
        if (e.index == index) return &e;
    return nullptr;
}

bool Engine::load_scene(std::string_view name) {
    const SceneEntry* e = find_entry(name);
    if (!e) {
        log_.write(LogLevel::error, "Scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    pending_load_ = e;
    return true;
}

bool Engine::load_scene(int index) {
    const SceneEntry* e = find_entry(index);
    if (!e) {
        log_.write(LogLevel::error, "Scene index " + std::to_string(index) + " is not in the build list");
        return false;
    }
    pending_load_ = e;
    return true;
}

std::shared_ptr<BackgroundLoad> Engine::load_scene_in_background(std::string_view name) {
    auto load    = std::make_shared<BackgroundLoad>();
    load->scene_ = std::string(name);
    if (!find_entry(name)) {
        log_.write(LogLevel::error, "Scene '" + std::string(name) + "' is not in the build list");
        return load;  // never progresses
    }
    background_loads_.push_back(load);
    return load;
}

void Engine::advance_background_loads() {
    if (background_loads_.empty()) return;
    auto loads = background_loads_;
    for (auto& load : loads) {
        if (load->done_) continue;
        if (load->frames_prepared_ < kPreparationFrames) {
            ++load->frames_prepared_;
            load->progress_ = 0.9f * float(load->frames_prepared_) / float(kPreparationFrames);
        }
        if (load->frames_prepared_ >= kPreparationFrames && load->allow_activation) {
            const SceneEntry* entry = find_entry(load->scene_);
            load->progress_ = 1.0f;
            load->done_     = true;
            std::erase(background_loads_, load);
            if (entry) apply_scene_load(*entry);
        }
    }
}

void Engine::keep_across_loads(SceneObject& root) {
    if (root.parent_) {
        log_.write(LogLevel::warning, "keep_across_loads: '" + root.name + "' is not a root object; ignored");
        return;
    }
    if (!root.scene_ || root.scene_ == kept_.get()) return;
    kept_->adopt(root.scene_->release(root));
}

Scene* Engine::active_scene() const { return scenes_.empty() ? nullptr : scenes_.back().get(); }

Scene& Engine::open_empty_scene(std::string name, int index) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), index));
    return *scenes_.back();
}

void Engine::release_unused_assets() {
    for (auto* s : std::vector<FrameSystem*>(systems_)) guarded("release unused assets", [&] { s->release_unused_assets(); });
    log_.write(LogLevel::info, "Released unused assets");
}

void Engine::unload_open_scenes() {
    ObjectLifecycle::Walk walk(lifecycle_);
    for (auto& scene : scenes_)
        for (std::size_t i = 0; i < scene->roots_.size(); ++i) lifecycle_.tear_down(*scene->roots_[i]);
    scenes_.clear();
}

void Engine::apply_scene_load(const SceneEntry& entry) {
    unload_open_scenes();
    auto& scene = open_empty_scene(entry.name, entry.index);
    build_scene(scene, entry);
}

void Engine::build_scene(Scene& scene, const SceneEntry& entry) {
    BuildScope scope(*this);
    guarded("building scene '" + entry.name + "'", [&] {
        if (entry.build) entry.build(scene);
    });
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::create_object(std::string name) {
    Scene* s = active_scene();
    if (!s) s = &open_empty_scene("untitled");
    return s->create(std::move(name));
}

SceneObject& Engine::instantiate(const Template& build, const Vec3& position, const Quat& rotation) {
    BuildScope   scope(*this);
    SceneObject& root = create_object("instance");
    root.transform.set_position(position);
    root.transform.set_rotation(rotation);
    guarded("instantiate", [&] {
        if (build) build(root);
    });
    return root;
}

SceneObject* Engine::find_object(std::string_view name, bool active_only) const {
    SceneObject* found = nullptr;
    visit_objects([&](SceneObject& o) {
        if (o.name == name && (!active_only || o.active_in_hierarchy())) found = &o;
        return found == nullptr;
    });
    return found;
}

static bool visit_tree(SceneObject& o, const std::function<bool(SceneObject&)>& visit) {
    if (!visit(o)) return false;
    for (std::size_t i = 0; i < o.children().size(); ++i)
        if (!visit_tree(*o.children()[i], visit)) return false;
    return true;
}

void Engine::visit_objects(const std::function<bool(SceneObject&)>& visit) const {
    for (auto& r : kept_->roots_)
        if (!visit_tree(*r, visit)) return;
    for (auto& s : scenes_)
        for (auto& r : s->roots_)
            if (!visit_tree(*r, visit)) return;
}

std::size_t Engine::live_component_count() const {
    std::size_t n = 0;
    visit_objects([&](SceneObject& o) {
        for (auto& c : o.components())
            if (c->is_live()) ++n;
        return true;
    });
    return n;
}

// ---------------------------------------------------------------- systems

void Engine::add_system(FrameSystem& system) { systems_.push_back(&system); }
void Engine::remove_system(FrameSystem& system) { std::erase(systems_, &system); }

void Engine::quit() {
    if (quit_requested_) return;
    quit_requested_ = true;
    for (auto& h : quit_handlers_) guarded("quit", h);
}

}  // namespace engine
