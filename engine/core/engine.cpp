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

// ---------------------------------------------------------------- lifecycle

void Engine::refresh(SceneObject& o) {
    if (o.destroy_pending_ && !o.alive()) return;
    bool active = o.active_in_hierarchy();
    if (active) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.destroying_) continue;
            if (!c.created_) {
                c.created_ = true;
                guarded(c, "on_create", [&] { c.on_create(); });
                if (!o.active_in_hierarchy()) return;  // the hook deactivated it; that refreshed
            }
            if (c.enabled_ && !c.live_) {
                enliven(c);
                if (!o.active_in_hierarchy()) return;
            }
        }
        for (std::size_t i = 0; i < o.children_.size(); ++i) {
            SceneObject& child = *o.children_[i];
            if (child.active_) refresh(child);
        }
    } else {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.live_) deaden(c);
            end_routines_of(c);
        }
        for (std::size_t i = 0; i < o.children_.size(); ++i) refresh(*o.children_[i]);
    }
    // A component disabled on an active object.
    if (active)
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.live_ && !c.enabled_) deaden(c);
        }
}

void Engine::enliven(Component& c) {
    c.live_ = true;
    join_lists(c);
    if (!c.started_ && !c.start_queued_) {
        c.start_queued_ = true;
        starts_.push_back(&c);
    }
    guarded(c, "on_enable", [&] { c.on_enable(); });
}

void Engine::deaden(Component& c) {
    c.live_ = false;
    leave_lists(c);
    guarded(c, "on_disable", [&] { c.on_disable(); });
}

void Engine::join_lists(Component& c) {
    if (c.joining_) return;
    c.joining_ = true;
    joins_.push_back(&c);
}

void Engine::leave_lists(Component& c) {
    for (int p = 0; p < 3; ++p) {
        if (c.slots_[p] >= 0) {
            lists_[p][std::size_t(c.slots_[p])] = nullptr;
            ++holes_[p];
            c.slots_[p] = -1;
        }
    }
    if (c.joining_) {
        c.joining_ = false;
        std::replace(joins_.begin(), joins_.end(), &c, static_cast<Component*>(nullptr));
    }
}

void Engine::apply_joins() {
    if (joins_.empty()) return;
    std::vector<Component*> ready, waiting;
    for (Component* c : joins_) {
        if (!c) continue;
        if (c->started_) {
            c->joining_ = false;
            if (c->live_) ready.push_back(c);
        } else {
            waiting.push_back(c);
        }
    }
    joins_.swap(waiting);
    if (ready.empty()) return;
    std::sort(ready.begin(), ready.end(), [](Component* a, Component* b) { return a->serial_ < b->serial_; });
    const unsigned char bits[3] = {Component::kUpdateHook, Component::kLateHook, Component::kPhysicsHook};
    for (int p = 0; p < 3; ++p) {
        auto& list = lists_[p];
        std::erase(list, nullptr);
        holes_[p] = 0;
        std::vector<Component*> fresh;
        for (Component* c : ready)
            if (!(c->absent_hooks_ & bits[p])) fresh.push_back(c);
        if (fresh.empty() && list.empty()) continue;
        std::vector<Component*> merged;
        merged.reserve(list.size() + fresh.size());
        std::merge(list.begin(), list.end(), fresh.begin(), fresh.end(), std::back_inserter(merged),
                   [](Component* a, Component* b) { return a->serial_ < b->serial_; });
        list.swap(merged);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->slots_[p] = int(i);
    }
}

void Engine::compact_lists() {
    for (int p = 0; p < 3; ++p) {
        if (holes_[p] == 0) continue;
        auto& list = lists_[p];
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->slots_[p] = int(i);
        holes_[p] = 0;
    }
}

void Engine::run_phase(Phase phase, void (Component::*hook)(), unsigned char absent_bit, const char* hook_name) {
    auto&             list = lists_[phase];
    const std::size_t n    = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            report_exception(*c, hook_name, e.what());
        } catch (...) {
            report_exception(*c, hook_name, "unknown exception");
        }
        if ((c->absent_hooks_ & absent_bit) && c->slots_[phase] >= 0) {
            list[i]             = nullptr;
            c->slots_[phase]    = -1;
            ++holes_[phase];
        }
    }
}

void Engine::run_phase(Phase phase) {
    switch (phase) {
        case kUpdate: return run_phase(kUpdate, &Component::on_update, Component::kUpdateHook, "on_update");
        case kLate: return run_phase(kLate, &Component::on_late_update, Component::kLateHook, "on_late_update");
        case kPhysics: return run_phase(kPhysics, &Component::on_physics_step, Component::kPhysicsHook, "on_physics_step");
    }
}

void Engine::run_starts() {
    if (starts_.empty()) return;
    std::vector<Component*> batch;
    batch.swap(starts_);
    for (Component* c : batch) {
        if (!c) continue;
        c->start_queued_ = false;
        if (!c->live_ || c->started_) continue;
        c->started_ = true;
        guarded(*c, "on_start", [&] { c->on_start(); });
    }
}

// ---------------------------------------------------------------- routines and timers

bool Engine::start_routine(Component& owner, Routine routine, std::string name) {
    if (!routine.handle()) return false;
    if (owner.destroying_ || !owner.object().active_in_hierarchy()) {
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

// ---------------------------------------------------------------- destroys

void Engine::destroy(SceneObject& object) {
    if (object.destroy_pending_) return;
    object.destroy_pending_ = true;
    destroy_objects_.emplace_back(object);
}

void Engine::destroy(Component& component) {
    if (component.destroying_) return;
    destroy_components_.emplace_back(component);
}

void Engine::teardown(Component& c) {
    if (c.destroying_) return;
    if (c.live_) deaden(c);
    c.destroying_ = true;
    leave_lists(c);
    if (c.start_queued_) {
        std::replace(starts_.begin(), starts_.end(), &c, static_cast<Component*>(nullptr));
        c.start_queued_ = false;
    }
    end_routines_of(c);
    cancel_timers(c);
    if (c.created_) guarded(c, "on_destroy", [&] { c.on_destroy(); });
}

void Engine::teardown(SceneObject& object) {
    object.destroy_pending_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.live_) deaden(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) teardown(*object.children_[i]);
    for (std::size_t i = 0; i < object.components_.size(); ++i) teardown(*object.components_[i]);
}

void Engine::apply_destroys() {
    // Each round applies the destroys that the previous round's on_destroy hooks asked for; hooks
    // that keep destroying in a chain this long are looping, and the rest wait for the next frame.
    constexpr int kMaxDestroyRounds = 16;
    for (int round = 0; !destroy_objects_.empty() || !destroy_components_.empty(); ++round) {
        if (round == kMaxDestroyRounds) {
            log_.write(LogLevel::warning, "Destroys still asked for after " + std::to_string(kMaxDestroyRounds) +
                                              " rounds in one frame (on_destroy hooks destroying in a chain); the rest wait");
            break;
        }
        auto components = std::move(destroy_components_);
        destroy_components_.clear();
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            teardown(*c);
            auto& list = c->object_->components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        auto objects = std::move(destroy_objects_);
        destroy_objects_.clear();
        for (auto& ref : objects) {
            SceneObject* o = ref.get();
            if (!o) continue;
            teardown(*o);
            if (!ref) continue;  // an on_destroy removed it already
            if (o->parent_) {
                auto& siblings = o->parent_->children_;
                std::erase_if(siblings, [o](auto& p) { return p.get() == o; });
            } else if (o->scene_) {
                o->scene_->release(*o);  // the returned owner goes out of scope here
            }
        }
    }
}

// ---------------------------------------------------------------- objects

void Engine::end_build(SceneObject* root) {
    if (root) built_roots_.push_back(root);
    if (--building_ > 0) return;
    std::vector<Ref<SceneObject>> roots(built_roots_.begin(), built_roots_.end());
    built_roots_.clear();
    // Roots made in the build and objects given components in it, in that order of arrival; an
    // object already refreshed through its root is not changed by a second refresh.
    for (auto& r : roots)
        if (r && (!r->parent_ || r->parent_->active_in_hierarchy())) refresh(*r);
}

SceneObject& Engine::create_object(std::string name) {
    Scene* s = active_scene();
    if (!s) s = &open_empty_scene("untitled");
    return s->create(std::move(name));
}

SceneObject& Engine::instantiate(const Template& build, const Vec3& position, const Quat& rotation) {
    begin_build();
    SceneObject& root = create_object("instance");
    root.transform.set_position(position);
    root.transform.set_rotation(rotation);
    guarded("instantiate", [&] {
        if (build) build(root);
    });
    end_build(nullptr);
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
