#include "app/autoplay_driver.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace app {

namespace {

bool is_inside(const engine::SceneObject* inner, const engine::SceneObject& outer) {
    for (const engine::SceneObject* o = inner; o; o = o->parent())
        if (o == &outer) return true;
    return false;
}

constexpr double kOverlayWait = 5;  // seconds a covered button is given to come free
constexpr double kAdWait      = 30; // seconds a full-screen ad over the window is given to close

std::string time_stamp(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "[t=%.1f]", seconds);
    return text;
}

}  // namespace

// A point where a press reaches the object as the user interface lays it out now (its rect box
// may leave out a fit to the screen's free area): the rect's centre when that works, else the
// middle of the points on a coarse grid that do.
engine::UiBox AutoplayDriver::drawn_box(const engine::SceneObject& object, const engine::UiBox& rect_box) const {
    const engine::UiSystem& ui      = engine::ui(engine_);
    const auto              reaches = [&](const engine::Vec2& p) {
        const engine::Graphic* top = ui.target_at(p);
        return top && is_inside(&top->object(), object);
    };
    const engine::Vec2 centre = rect_box.min + rect_box.size * 0.5f;
    if (reaches(centre)) return rect_box;
    constexpr float kStep = 8;
    engine::Vec2    sum{0, 0};
    int             hits = 0;
    const engine::Vec2 screen = ui.screen_size();
    for (float y = kStep / 2; y < screen.y; y += kStep)
        for (float x = kStep / 2; x < screen.x; x += kStep)
            if (reaches({x, y})) {
                sum += engine::Vec2(x, y);
                ++hits;
            }
    if (hits == 0) return rect_box;
    return {sum / float(hits), {0, 0}};
}

AutoplayDriver::AutoplayDriver(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

// --- frames

void AutoplayDriver::step() {
    if (!hands_ || !hands_->hold_step()) {
        engine_.run_frame();
        framed_real_time_ += engine_.time().real_delta_time();
    }
    for (auto& observer : observers_) engine_.guarded("autoplay observer", observer);
}

bool AutoplayDriver::wait_until(const std::function<bool()>& done, double limit) {
    const double start_game = game_time();
    const double start_real = framed_real_time_;
    for (;;) {
        bool ok = false;
        engine_.guarded("autoplay wait", [&] { ok = done(); });
        if (ok) return true;
        if (engine_.quit_requested() || phase_over()) return false;
        const double waited = std::max(game_time() - start_game, framed_real_time_ - start_real);
        if (waited >= limit) return false;
        step();
    }
}

bool AutoplayDriver::wait(double seconds) {
    const double end = game_time() + seconds - engine::Time::kWaitTolerance;
    const double real_end = engine_.time().real_time() + seconds - engine::Time::kWaitTolerance;
    return wait_until([&] { return game_time() >= end || engine_.time().real_time() >= real_end; });
}

// --- phases

void AutoplayDriver::run_phase(const std::string& name, double timeout, const std::function<void()>& body) {
    phase_            = name;
    phase_start_game_ = game_time();
    phase_start_real_ = engine_.time().real_time();
    phase_timeout_    = timeout;
    if (!engine_.guarded("autoplay phase '" + name + "'", body))
        engine::log_warning("Autoplay: the phase '" + name + "' stopped on an error; going on with the next");
    if (phase_over() && !engine_.quit_requested())
        engine::log_warning("Autoplay: the phase '" + name + "' ran out of time after " +
                            std::to_string(static_cast<int>(timeout)) + " s");
    release_all_keys();
    phase_.clear();
}

double AutoplayDriver::phase_elapsed() const {
    return std::max(game_time() - phase_start_game_, engine_.time().real_time() - phase_start_real_);
}

bool AutoplayDriver::phase_over() const {
    return !phase_.empty() && phase_elapsed() >= phase_timeout_;
}

// --- milestones

void AutoplayDriver::reached(const std::string& text) {
    milestones_.push_back({game_time(), text, false});
    out_ << time_stamp(game_time()) << ' ' << text << '\n';
    out_.flush();
    const Milestone reached_now = milestones_.back();
    for (auto& observer : milestone_observers_)
        engine_.guarded("autoplay milestone observer", [&] { observer(reached_now); });
}

void AutoplayDriver::skipped(const std::string& text, const std::string& why) {
    engine::log_warning("Autoplay: skipped '" + text + "': " + why);
    milestones_.push_back({game_time(), text, true});
    out_ << time_stamp(game_time()) << ' ' << text << " (skipped: " << why << ")\n";
    out_.flush();
}

bool AutoplayDriver::was_reached(std::string_view text) const {
    return std::any_of(milestones_.begin(), milestones_.end(),
                       [&](const Milestone& m) { return !m.skipped && m.text == text; });
}

// --- finding things

engine::SceneObject* AutoplayDriver::active_object(std::string_view name) const {
    for (const engine::Ref<engine::SceneObject>& o : objects_named(name).objects)
        if (o->active_in_hierarchy()) return o.get();
    return nullptr;
}

bool AutoplayDriver::still_named(const NamedObjects& held) {
    if (held.objects.empty()) return false;
    for (const engine::Ref<engine::SceneObject>& o : held.objects)
        if (!o || o->name != held.name) return false;
    return true;
}

AutoplayDriver::NamedObjects& AutoplayDriver::objects_named(std::string_view name) const {
    auto held = std::find_if(named_.begin(), named_.end(), [&](const NamedObjects& n) { return n.name == name; });
    if (held == named_.end()) held = named_.insert(named_.end(), NamedObjects{std::string(name), {}});
    if (still_named(*held)) return *held;
    held->objects.clear();
    engine_.visit_objects([&](engine::SceneObject& o) {
        if (o.name == name) held->objects.emplace_back(o);
        return true;
    });
    return *held;
}

engine::SceneObject* AutoplayDriver::wait_for_object(std::string_view name, double limit) {
    engine::SceneObject* found = nullptr;
    wait_until([&] { return (found = active_object(name)) != nullptr; }, limit);
    return found;
}

// --- the player's hands

bool AutoplayDriver::click(std::string_view name, double limit) {
    engine::SceneObject* object = wait_for_object(name, limit);
    if (!object) {
        engine::log_warning("Autoplay: the button '" + std::string(name) + "' did not show");
        return false;
    }
    return click_object(*object);
}

bool AutoplayDriver::click_object(engine::SceneObject& object) {
    auto* rect = object.get<engine::UiRect>();
    if (!rect) {
        engine::log_warning("Autoplay: '" + object.name + "' has no screen rect to press");
        return false;
    }
    // The centre is taken again on every frame of the wait: a layout moves when a banner slot
    // is taken or given back.
    const auto centre_of = [](const engine::UiRect& r) {
        const engine::UiBox box = r.screen_box();
        return box.min + box.size * 0.5f;
    };
    engine::Vec2                     centre = centre_of(*rect);
    engine::Ref<engine::SceneObject> target(object);
    engine::Graphic*                 top = nullptr;
    const auto reachable = [&] {
        if (const auto* r = target ? target->get<engine::UiRect>() : nullptr) centre = centre_of(*r);
        top = target ? engine::ui(engine_).target_at(centre) : nullptr;
        return top && is_inside(&top->object(), *target);
    };
    // A player waits for an overlay (an ad's backdrop, a loading panel) to go before pressing.
    if (!wait_until(reachable, kOverlayWait) && !target) return false;
    if (target && (!top || !is_inside(&top->object(), object))) {
        // The rect's centre may not be where the layout draws it (fitted to the free screen):
        // look once for a point that reaches it.
        const engine::UiBox box = drawn_box(object, rect->screen_box());
        centre                  = box.min + box.size * 0.5f;
        top                     = engine::ui(engine_).target_at(centre);
    }
    if (hands_) return press_with_hands(centre);
    if (!top || !is_inside(&top->object(), object)) {
        // Something lies over the button (or it takes no pointer): press it as the console does.
        auto* button = object.get<engine::Button>();
        engine::log_warning("Autoplay: '" + object.name + "' is covered by '" +
                            (top ? top->object().name : std::string("nothing")) +
                            (button ? "'; clicking the button directly" : "'; nothing to click"));
        if (!button || !button->click()) return false;
        step();
        return true;
    }
    engine::Input& input = engine::input(engine_);
    input.move_pointer(centre);
    input.press_pointer(0);
    step();
    input.release_pointer(0);
    step();
    return true;
}

bool AutoplayDriver::hold_touch(std::string_view name, double seconds, double limit) {
    engine::SceneObject* object = wait_for_object(name, limit);
    auto*                rect   = object ? object->get<engine::UiRect>() : nullptr;
    if (!rect) {
        engine::log_warning("Autoplay: '" + std::string(name) + "' did not show to be touched");
        return false;
    }
    const engine::UiBox box    = drawn_box(*object, rect->screen_box());
    const engine::Vec2  centre = box.min + box.size * 0.5f;
    constexpr int       kFinger = 1;
    if (hands_) hands_->touch(kFinger, centre, true);
    else engine::input(engine_).begin_touch(kFinger, centre);
    step();
    wait(seconds);
    if (hands_) hands_->touch(kFinger, centre, false);
    else engine::input(engine_).end_touch(kFinger);
    step();
    return true;
}

// A covered button stays unpressed: the window's events reach only what a player could touch.
bool AutoplayDriver::press_with_hands(const engine::Vec2& at) {
    // An ad over the window holds the frames: its wait counts the real time that passes.
    const double given_up_at = engine_.time().real_time() + kAdWait;
    wait_until([&] { return !hands_->covered() || engine_.time().real_time() >= given_up_at; });
    if (hands_->covered()) return false;
    // Hover first: what lies under the pointer (a window overlay or the game) is known by then.
    hands_->move(at);
    step();
    step();
    hands_->pointer(at, true);
    step();
    hands_->pointer(at, false);
    step();
    // The window reads its events after a frame's update, so the release reaches the game in the
    // frame after it was given: one more frame lets what the press starts be under way on return.
    step();
    return true;
}

void AutoplayDriver::hold_key(const std::string& key) {
    if (std::find(held_keys_.begin(), held_keys_.end(), key) != held_keys_.end()) return;
    held_keys_.push_back(key);
    if (hands_) hands_->key(key, true);
    else engine::input(engine_).press_key(key);
}

void AutoplayDriver::release_key(const std::string& key) {
    auto it = std::find(held_keys_.begin(), held_keys_.end(), key);
    if (it == held_keys_.end()) return;
    held_keys_.erase(it);
    if (hands_) hands_->key(key, false);
    else engine::input(engine_).release_key(key);
}

void AutoplayDriver::hold_only(const std::vector<std::string>& keys) {
    std::vector<std::string> held = held_keys_;
    for (const std::string& key : held)
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) release_key(key);
    for (const std::string& key : keys) hold_key(key);
}

void AutoplayDriver::release_all_keys() { hold_only({}); }

void AutoplayDriver::press_held_keys_again() {
    for (const std::string& key : held_keys_) {
        if (hands_) hands_->key(key, true);
        else engine::input(engine_).press_key(key);
    }
}

}  // namespace app
