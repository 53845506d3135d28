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
    for (auto& root : kept_->roots_) teardown(*root);
    kept_->roots_.clear();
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
    run_starts();
    apply_joins();
    // 3. physics
    run_physics();
    // 4. input and interface events
    for (auto* s : std::vector<FrameSystem*>(systems_)) guarded("input", [&] { s->input_step(); });
    // 5. updates
    run_phase(kUpdate, &Component::on_update, Component::kUpdateHook, "on_update");
    // 6. routines and timers
    routines_.resume_due();
    routines_.fire_timers();
    // 7. late updates
    run_phase(kLate, &Component::on_late_update, Component::kLateHook, "on_late_update");
    // 8. drawing
    if (!config_.headless)
        for (auto* s : std::vector<FrameSystem*>(systems_)) guarded("draw", [&] { s->draw(); });
    // 9. end of frame
    apply_destroys();
    advance_background_loads();
    apply_destroys();
    compact_lists();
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

void Engine::run_physics() {
    physics_accumulator_ += time_.delta_time();
    int steps = 0;
    while (physics_accumulator_ >= Time::kFixedStep - Time::kWaitTolerance && steps < kMaxPhysicsStepsPerFrame) {
        physics_accumulator_ -= Time::kFixedStep;
        ++steps;
        time_.set_in_fixed_step(true);
        run_phase(kPhysics, &Component::on_physics_step, Component::kPhysicsHook, "on_physics_step");
        for (auto* s : std::vector<FrameSystem*>(systems_)) guarded("physics", [&] { s->fixed_step(Time::kFixedStep); });
        time_.set_in_fixed_step(false);
    }
    if (steps == kMaxPhysicsStepsPerFrame) physics_accumulator_ = 0;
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
    for (auto& scene : scenes_)
        for (std::size_t i = 0; i < scene->roots_.size(); ++i) teardown(*scene->roots_[i]);
    scenes_.clear();
}

void Engine::apply_scene_load(const SceneEntry& entry) {
    unload_open_scenes();
    auto& scene = open_empty_scene(entry.name, entry.index);
    build_scene(scene, entry);
}

void Engine::build_scene(Scene& scene, const SceneEntry& entry) {
    begin_build();
    guarded("building scene '" + entry.name + "'", [&] {
        if (entry.build) entry.build(scene);
    });
    end_build(nullptr);
}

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

// ---------------------------------------------------------------- objects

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
