#include "engine/core/engine.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "engine/core/app_statics.h"

namespace engine {

namespace {
Engine* g_current = nullptr;  // the app-run registry's engine
}  // namespace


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
    routines_.shut_down();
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
            routines_.stop_all_of(c);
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

RoutineHandle Engine::start_routine(Component& owner, Routine routine, std::string name) {
    if (routine.empty()) return {};
    if (owner.destroying_ || !owner.object().active_in_hierarchy()) {
        log_.write(LogLevel::error, "Cannot start routine '" + name + "' because the object of " + owner.describe() +
                                        " is not active");
        return {};
    }
    return routines_.start(owner, std::move(routine), std::move(name));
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
    routines_.stop_all_of(c);
    routines_.cancel_repeats(c);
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
