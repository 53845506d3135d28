#include "engine/core/object_lifecycle.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"

namespace engine {

namespace {

using Stage = Component::Stage;

struct PhaseHook {
    void (Component::*hook)();
    unsigned char bit;
    const char*   name;
};
constexpr PhaseHook kPhaseHooks[3] = {
    {&Component::on_update, Component::kUpdateHook, "on_update"},
    {&Component::on_late_update, Component::kLateHook, "on_late_update"},
    {&Component::on_physics_step, Component::kPhysicsHook, "on_physics_step"},
};

// Calls fn for each target still there in a list taken whole, so that what the calls add to the
// list waits for the next round.
template <class T, class Fn>
void for_each_taken(std::vector<Ref<T>>& list, Fn&& fn) {
    auto taken = std::move(list);
    list.clear();
    for (auto& ref : taken)
        if (T* target = ref.get()) fn(*target);
}

// Hooks that keep changing objects whose hooks change objects again are looping; after this many
// deferred changes in one settling the rest are dropped with an error.
constexpr std::size_t kMaxDeferredChanges = 1 << 16;

}  // namespace

// ---------------------------------------------------------------- walks

ObjectLifecycle::Walk::Walk(ObjectLifecycle& lifecycle) : lifecycle_(lifecycle), outer_limit_(lifecycle.walk_limit_) {
    if (lifecycle_.depth_++ == 0) lifecycle_.walk_limit_ = lifecycle_.next_serial_;
}

ObjectLifecycle::Walk::~Walk() {
    lifecycle_.walk_limit_ = outer_limit_;
    if (--lifecycle_.depth_ == 0 && !lifecycle_.settling_) lifecycle_.settle();
}

void ObjectLifecycle::defer(SceneObject& object) {
    if (!deferred_.empty() && deferred_.back() == &object) return;
    deferred_.emplace_back(object);
}

// Brings the deferred objects in line, in the order of their changes; what their hooks change
// joins the end of the queue.
void ObjectLifecycle::settle() {
    settling_ = true;
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        if (i == kMaxDeferredChanges) {
            engine_.log().write(LogLevel::error, "Hooks kept changing objects: " + std::to_string(kMaxDeferredChanges) +
                                                     " changes applied at the end of one walk, each bringing more; the rest "
                                                     "are dropped (look for a hook that adds or activates in a chain)");
            break;
        }
        SceneObject* object = deferred_[i].get();
        if (!object) continue;
        Walk walk(*this);
        reconcile(*object);
    }
    deferred_.clear();
    settling_ = false;
}

// ---------------------------------------------------------------- changes

void ObjectLifecycle::end_build() {
    if (--building_ > 0) return;
    std::vector<Ref<SceneObject>> roots(built_roots_.begin(), built_roots_.end());
    built_roots_.clear();
    // The build's own activation, at once even inside another walk (a template instance is ready
    // when instantiate returns): it sees every component made so far.
    Walk walk(*this);
    walk_limit_ = next_serial_;
    // Roots made in the build and objects given components in it, in that order of arrival; an
    // object already brought in line through its root is not changed a second time.
    for (auto& r : roots)
        if (r && (!r->parent_ || r->parent_->active_in_hierarchy())) reconcile(*r);
}

void ObjectLifecycle::object_made(SceneObject& root) {
    if (building()) built_roots_.push_back(&root);
}

void ObjectLifecycle::component_added(SceneObject& object) {
    if (building()) {
        // Also on an object made before the build: its lifecycle starts when the build ends.
        built_roots_.push_back(&object);
        return;
    }
    if (!object.scene()) return;
    if (walking()) {
        defer(object);
        return;
    }
    Walk walk(*this);
    reconcile(object);
}

void ObjectLifecycle::enabled_changed(Component& c) {
    if (building()) return;
    if (walking()) {
        if (!c.enabled_) leave_lists(c);
        defer(*c.object_);
        return;
    }
    Walk walk(*this);
    reconcile(*c.object_);
}

void ObjectLifecycle::placement_in_tree_changed(SceneObject& object) {
    if (building()) return;
    if (walking()) {
        withdraw_stale(object);
        defer(object);
        return;
    }
    Walk walk(*this);
    reconcile(object);
}

// Live components below `object` that are no longer enabled on an active object leave the per-frame
// lists now; their on_disable follows when the walk ends.
void ObjectLifecycle::withdraw_stale(SceneObject& object) {
    const bool active = object.active_in_hierarchy();
    for (auto& c : object.components_)
        if (c->stage_ == Stage::live && (!active || !c->enabled_)) leave_lists(*c);
    for (auto& child : object.children_) withdraw_stale(*child);
}

// ---------------------------------------------------------------- bringing hooks in line with state

void ObjectLifecycle::reconcile(SceneObject& o) {
    if (o.active_in_hierarchy())
        wake(o);
    else
        put_to_sleep(o);
}

// Components made during the running walk (numbered from walk_limit_) wait for its end.
void ObjectLifecycle::wake(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.serial_ >= walk_limit_ || c.stage_ >= Stage::destroying) continue;
        if (c.stage_ == Stage::unborn) {
            c.stage_ = Stage::created;
            engine_.guarded(c, "on_create", [&] { c.on_create(); });
            if (!o.active_in_hierarchy()) return;  // the hook deactivated it: settled later
        }
        if (!c.enabled_) continue;
        if (c.stage_ != Stage::live) {
            enliven(c);
            if (!o.active_in_hierarchy()) return;
        } else if (!c.joining_ && c.frame_hooks_ && c.slots_[0] < 0 && c.slots_[1] < 0 && c.slots_[2] < 0) {
            join_lists(c);  // left the lists in a walk that then undid its change
        }
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) {
        SceneObject& child = *o.children_[i];
        if (child.active_) reconcile(child);
    }
    // Components disabled on an active object.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.stage_ == Stage::live && !c.enabled_) deaden(c);
    }
}

void ObjectLifecycle::put_to_sleep(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.stage_ == Stage::live) deaden(c);
        engine_.routines().stop_all_of(c);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) reconcile(*o.children_[i]);
}

void ObjectLifecycle::enliven(Component& c) {
    c.stage_ = Stage::live;
    join_lists(c);
    if (!c.started_ && !c.start_queued_) {
        c.start_queued_ = true;
        starts_.push_back(&c);
    }
    engine_.guarded(c, "on_enable", [&] { c.on_enable(); });
}

void ObjectLifecycle::deaden(Component& c) {
    c.stage_ = Stage::asleep;
    leave_lists(c);
    engine_.guarded(c, "on_disable", [&] { c.on_disable(); });
}

// ---------------------------------------------------------------- per-frame dispatch

bool ObjectLifecycle::made_earlier(const Component* a, const Component* b) { return a->serial_ < b->serial_; }

void ObjectLifecycle::join_lists(Component& c) {
    if (c.joining_ || !c.frame_hooks_) return;
    c.joining_ = true;
    joins_.push_back(&c);
}

void ObjectLifecycle::leave_lists(Component& c) {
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

void ObjectLifecycle::apply_joins() {
    if (joins_.empty()) return;
    std::vector<Component*> ready, waiting;
    for (Component* c : joins_) {
        if (!c) continue;
        if (c->started_) {
            c->joining_ = false;
            if (c->stage_ == Stage::live) ready.push_back(c);
        } else {
            waiting.push_back(c);
        }
    }
    joins_.swap(waiting);
    if (ready.empty()) return;
    std::sort(ready.begin(), ready.end(), made_earlier);
    for (int p = 0; p < 3; ++p) {
        auto& list = lists_[p];
        std::erase(list, nullptr);
        holes_[p] = 0;
        std::vector<Component*> fresh;
        for (Component* c : ready)
            if (c->frame_hooks_ & kPhaseHooks[p].bit) fresh.push_back(c);
        if (fresh.empty() && list.empty()) continue;
        std::vector<Component*> merged;
        merged.reserve(list.size() + fresh.size());
        std::merge(list.begin(), list.end(), fresh.begin(), fresh.end(), std::back_inserter(merged), made_earlier);
        list.swap(merged);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->slots_[p] = int(i);
    }
}

void ObjectLifecycle::compact_lists() {
    for (int p = 0; p < 3; ++p) {
        if (holes_[p] == 0) continue;
        auto& list = lists_[p];
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->slots_[p] = int(i);
        holes_[p] = 0;
    }
}

// The list is walked by index up to its length at the start: components that join wait for the
// next frame, and one that leaves becomes a hole.
void ObjectLifecycle::run_phase(Phase phase) {
    const PhaseHook&  hook = kPhaseHooks[phase];
    auto&             list = lists_[phase];
    const std::size_t n    = list.size();
    if (n == 0) return;
    Walk walk(*this);
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        try {
            (c->*hook.hook)();
        } catch (const std::exception& e) {
            engine_.report_exception(*c, hook.name, e.what());
        } catch (...) {
            engine_.report_exception(*c, hook.name, "unknown exception");
        }
    }
}

void ObjectLifecycle::run_starts() {
    if (starts_.empty()) return;
    std::vector<Component*> batch;
    batch.swap(starts_);
    Walk walk(*this);
    for (Component* c : batch) {
        if (!c) continue;
        c->start_queued_ = false;
        // Skipped when an earlier start in this step disabled it or deactivated its object.
        if (c->stage_ != Stage::live || c->started_ || !c->enabled_ || !c->object_->active_in_hierarchy()) continue;
        c->started_ = true;
        engine_.guarded(*c, "on_start", [&] { c->on_start(); });
    }
}

// ---------------------------------------------------------------- destroys

void ObjectLifecycle::destroy(SceneObject& object) {
    if (object.destroy_pending_) return;
    object.destroy_pending_ = true;
    destroy_objects_.emplace_back(object);
}

void ObjectLifecycle::destroy(Component& component) {
    if (component.stage_ >= Stage::destroying) return;
    destroy_components_.emplace_back(component);
}

void ObjectLifecycle::tear_down_component(Component& c) {
    if (c.stage_ >= Stage::destroying) return;
    const bool created = c.stage_ != Stage::unborn;
    if (c.stage_ == Stage::live) deaden(c);
    c.stage_ = Stage::destroying;
    ++c.object_->components_version_;
    leave_lists(c);
    if (c.start_queued_) {
        std::replace(starts_.begin(), starts_.end(), &c, static_cast<Component*>(nullptr));
        c.start_queued_ = false;
    }
    engine_.routines().stop_all_of(c);
    engine_.routines().cancel_repeats(c);
    if (created) engine_.guarded(c, "on_destroy", [&] { c.on_destroy(); });
    c.stage_ = Stage::gone;
}

// Every component below the object is disabled before any is destroyed.
void ObjectLifecycle::tear_down(SceneObject& object) {
    object.destroy_pending_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.stage_ == Stage::live) deaden(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) tear_down(*object.children_[i]);
    for (std::size_t i = 0; i < object.components_.size(); ++i) tear_down_component(*object.components_[i]);
}

void ObjectLifecycle::apply_destroys() {
    // Each round applies the destroys that the previous round's on_destroy hooks asked for; hooks
    // that keep destroying in a chain this long are looping, and the rest wait for the next frame.
    constexpr int kMaxDestroyRounds = 16;
    for (int round = 0; !destroy_objects_.empty() || !destroy_components_.empty(); ++round) {
        if (round == kMaxDestroyRounds) {
            engine_.log().write(LogLevel::warning, "Destroys still asked for after " + std::to_string(kMaxDestroyRounds) +
                                                       " rounds in one frame (on_destroy hooks destroying in a chain); the rest wait");
            break;
        }
        // One walk per round, ending after the objects are freed.
        Walk walk(*this);
        for_each_taken(destroy_components_, [this](Component& c) {
            tear_down_component(c);
            std::erase_if(c.object_->components_, [&c](auto& p) { return p.get() == &c; });
        });
        for_each_taken(destroy_objects_, [this](SceneObject& o) {
            Ref<SceneObject> ref(o);
            tear_down(o);
            if (!ref) return;  // an on_destroy removed it already
            if (o.parent_) {
                std::erase_if(o.parent_->children_, [&o](auto& p) { return p.get() == &o; });
            } else if (o.scene_) {
                o.scene_->release(o);  // the returned owner goes out of scope here
            }
        });
    }
}

}  // namespace engine
