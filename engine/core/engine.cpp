#include "engine/core/engine.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "engine/core/app_statics.h"

namespace engine {

namespace {
Engine* g_current = nullptr;  // the app-run registry's engine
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
}

Engine::~Engine() {
    scenes_.unload_all();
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

std::size_t Engine::live_component_count() const {
    std::size_t n = 0;
    visit_objects([&](SceneObject& o) {
        for (auto& c : o.components())
            if (c->is_live()) ++n;
        return true;
    });
    return n;
}

}  // namespace engine
