/*
 * Turns injected pointer, key and touch events into state that is queried frame by frame.
 * Injections become events for submit(), which applies them at once between frames and queues them
 * while a frame runs, so answers hold steady within a frame. end_of_frame() clears the per-frame
 * flags, marks the frame as cleared and then applies the queue in order of arrival. Key names are
 * lowered both when stored and when asked for, so they meet in one form. install_input() registers
 * the service and connects its pointer samples to the user interface.
 */
#include "engine/platform/input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace engine {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF.
std::string key_name(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Guards the index into the button arrays; the queries test it first, so a bad button reads false.
bool valid_button(int button) { return button >= 0 && button < Input::kPointerButtons; }

}  // namespace

struct Input::Event {
    enum Kind { move_pointer, press_pointer, release_pointer, press_key, release_key,
                begin_touch, move_touch, end_touch, cancel_touch, release_all };
    Kind        kind;
    int         id = 0;          // button or touch id
    Vec2        position{0, 0};
    std::string key;
};

// Starting from the current frame count makes in_frame() false, so input injected before the count
// next advances is applied at once.
Input::Input(Engine& engine) : engine_(engine), cleared_frame_(engine.time().frame_count()) {
    define_axis("Horizontal", {"a", "left"}, {"d", "right"});
    define_axis("Vertical", {"s", "down"}, {"w", "up"});
    define_axis("Strafe", {"a"}, {"d"});
    define_axis("Turn", {"left"}, {"right"});
    for (const auto& [name, keys] : default_actions()) bind_action(name, keys);
}

std::map<std::string, std::vector<std::string>> Input::default_actions() {
    return {{"fire", {"left ctrl"}}, {"run", {"left shift"}}, {"jump", {"space"}}, {"enter_exit", {"e"}},
            {"horn", {"h"}},         {"repair", {"r"}},       {"fly", {"g"}},      {"map", {"tab"}},
            {"accept", {"return"}},  {"pause", {"escape"}},   {"health", {"j"}}};
}

// ---------------------------------------------------------------- injection

void Input::move_pointer(const Vec2& p) { submit({Event::move_pointer, 0, p, {}}); }

void Input::press_pointer(int button) {
    if (!valid_button(button)) {
        log_error("Input: pointer button " + std::to_string(button) + " does not exist (0 to 2)");
        return;
    }
    submit({Event::press_pointer, button, {}, {}});
}

void Input::release_pointer(int button) {
    if (!valid_button(button)) {
        log_error("Input: pointer button " + std::to_string(button) + " does not exist (0 to 2)");
        return;
    }
    submit({Event::release_pointer, button, {}, {}});
}

void Input::press_key(std::string_view name) { submit({Event::press_key, 0, {}, key_name(name)}); }
void Input::release_key(std::string_view name) { submit({Event::release_key, 0, {}, key_name(name)}); }
void Input::begin_touch(int id, const Vec2& p) { submit({Event::begin_touch, id, p, {}}); }
void Input::move_touch(int id, const Vec2& p) { submit({Event::move_touch, id, p, {}}); }
void Input::end_touch(int id, bool cancelled) { submit({cancelled ? Event::cancel_touch : Event::end_touch, id, {}, {}}); }
void Input::release_all() { submit({Event::release_all, 0, {}, {}}); }

// The frame in progress is the one counted but not yet cleared.
bool Input::in_frame() const { return engine_.time().frame_count() != cleared_frame_; }

void Input::submit(Event event) {
    if (in_frame())
        deferred_.push_back(std::move(event));
    else
        apply(event);
}

void Input::apply(const Event& e) {
    switch (e.kind) {
        case Event::move_pointer:
            // Until the pointer is known there is no earlier position to measure from. After that,
            // moves add up: 3 and then 4 pixels right in one frame read as 7.
            if (pointer_known_) pointer_delta_ += e.position - pointer_;
            pointer_       = e.position;
            pointer_known_ = true;
            break;
        case Event::press_pointer:
            pointer_known_ = true;
            // A repeated press of a held button raises no new flag. A press and release between
            // two frames leave both flags set with the button up, so a quick click still shows.
            if (!buttons_held_[e.id]) buttons_pressed_[e.id] = true;
            buttons_held_[e.id] = true;
            break;
        case Event::release_pointer:
            if (buttons_held_[e.id]) buttons_released_[e.id] = true;
            buttons_held_[e.id] = false;
            break;
        case Event::press_key:
            // insert() reports true just for a key that was not held, so key repeat does not count
            // as a new press.
            if (keys_held_.insert(e.key).second) keys_pressed_.insert(e.key);
            break;
        case Event::release_key:
            if (keys_held_.erase(e.key)) keys_released_.insert(e.key);
            break;
        case Event::begin_touch:
            if (find_touch(e.id)) {
                log_warning("Input: touch " + std::to_string(e.id) + " began again; the old one is dropped");
                // Dropping the old touch keeps ids unique, which find_touch() relies on as it
                // returns the first match.
                std::erase_if(touches_, [&](const Touch& x) { return x.id == e.id; });
            }
            touches_.push_back({e.id, e.position, {0, 0}, TouchPhase::began});
            touches_began_.insert(e.id);
            break;
        case Event::move_touch:
            // A finished touch stays listed until the flags are cleared, so a late move must not
            // revive it.
            if (Touch* t = find_touch(e.id); t && t->phase != TouchPhase::ended && t->phase != TouchPhase::cancelled) {
                t->delta += e.position - t->position;
                t->position = e.position;
                // A touch that begins and moves before the same frame keeps the began phase; its
                // delta still carries the movement.
                if (t->phase != TouchPhase::began) t->phase = TouchPhase::moved;
            }
            break;
        case Event::end_touch:
        case Event::cancel_touch:
            if (Touch* t = find_touch(e.id))
                t->phase = e.kind == Event::end_touch ? TouchPhase::ended : TouchPhase::cancelled;
            break;
        case Event::release_all:
            for (int b = 0; b < kPointerButtons; ++b)
                if (buttons_held_[b]) apply({Event::release_pointer, b, {}, {}});
            // Iterates over a copy, because each release erases its key from keys_held_.
            for (const std::string& k : std::set<std::string>(keys_held_)) apply({Event::release_key, 0, {}, k});
            for (Touch& t : touches_)
                if (t.phase != TouchPhase::ended) t.phase = TouchPhase::cancelled;
            break;
    }
}

Touch* Input::find_touch(int id) {
    for (Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

// ---------------------------------------------------------------- frame

void Input::end_of_frame() {
    // Clearing must come before the queue is applied, or the flags raised by queued events would
    // be wiped before a frame could see them.
    clear_frame_flags();
    cleared_frame_ = engine_.time().frame_count();
    std::vector<Event> due;
    due.swap(deferred_);
    for (const Event& e : due) apply(e);
}

void Input::clear_frame_flags() {
    pointer_delta_ = {0, 0};
    buttons_pressed_.fill(false);
    buttons_released_.fill(false);
    keys_pressed_.clear();
    keys_released_.clear();
    // Finished touches go here, after their last phase has been visible for a frame.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::ended || t.phase == TouchPhase::cancelled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::stationary;
        t.delta = {0, 0};
    }
    touches_began_.clear();
}

// ---------------------------------------------------------------- queries

bool Input::pointer_held(int button) const { return valid_button(button) && buttons_held_[button]; }
bool Input::pointer_pressed(int button) const { return valid_button(button) && buttons_pressed_[button]; }
bool Input::pointer_released(int button) const { return valid_button(button) && buttons_released_[button]; }
bool Input::key_held(std::string_view name) const { return keys_held_.contains(key_name(name)); }
bool Input::key_pressed(std::string_view name) const { return keys_pressed_.contains(key_name(name)); }
bool Input::key_released(std::string_view name) const { return keys_released_.contains(key_name(name)); }

bool Input::any_held(const std::vector<std::string>& keys) const {
    // Compares without lowering, so the keys passed in must already be in lower case, as
    // define_axis() and bind_action() store them.
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return keys_held_.contains(k); });
}

float Input::axis(std::string_view name) const {
    // The mouse axes are answered before the table is searched, so an axis defined under either
    // name is not consulted. A move of 25 pixels reads 2.5.
    if (name == "Mouse X") return pointer_delta_.x * kMouseSensitivity;
    if (name == "Mouse Y") return pointer_delta_.y * kMouseSensitivity;
    auto it = axes_.find(name);
    if (it == axes_.end()) {
        // The set remembers names already reported, so an axis polled each frame logs one error
        // per name.
        if (reported_axes_.insert(std::string(name)).second)
            log_error("Input: no axis named '" + std::string(name) + "'; it reads 0");
        return 0;
    }
    // Opposite keys held together cancel to 0, while two keys on the same side still count as 1.
    return (any_held(it->second.positive) ? 1.0f : 0.0f) - (any_held(it->second.negative) ? 1.0f : 0.0f);
}

void Input::define_axis(std::string name, std::vector<std::string> negative_keys, std::vector<std::string> positive_keys) {
    for (auto& k : negative_keys) k = key_name(k);
    for (auto& k : positive_keys) k = key_name(k);
    axes_[std::move(name)] = {std::move(negative_keys), std::move(positive_keys)};
}

void Input::bind_action(std::string name, std::vector<std::string> keys) {
    for (auto& k : keys) k = key_name(k);
    // Replaces the action's former keys rather than adding to them.
    actions_[std::move(name)] = std::move(keys);
}

bool Input::action_pressed(std::string_view name) const {
    auto it = actions_.find(name);
    // One key going down is enough, even while another key of the action is already held.
    return it != actions_.end() &&
           std::any_of(it->second.begin(), it->second.end(), [&](const std::string& k) { return keys_pressed_.contains(k); });
}

bool Input::action_held(std::string_view name) const {
    auto it = actions_.find(name);
    return it != actions_.end() && any_held(it->second);
}

std::string Input::action_label(std::string_view name) const {
    auto it = actions_.find(name);
    if (it == actions_.end() || it->second.empty()) return {};
    std::string label = it->second.front();
    bool        start = true;
    for (char& c : label) {
        // Capitalises the first letter and each letter after a space: "left ctrl" becomes "Left
        // Ctrl". The special names below are therefore compared in capitalised form.
        if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        start = c == ' ';
    }
    return label == "Return" ? "Enter" : label == "Escape" ? "Esc" : label;
}

std::vector<PointerSample> Input::pointer_samples() const {
    std::vector<PointerSample> out;
    // The mouse takes id -1 and reports button 0 alone.
    if (pointer_known_) out.push_back({-1, pointer_, buttons_held_[0], buttons_pressed_[0], buttons_released_[0]});
    for (const Touch& t : touches_) {
        if (t.phase == TouchPhase::cancelled) continue;
        const bool ended = t.phase == TouchPhase::ended;
        // Began is read from the set rather than the phase, since a touch that began and ended
        // before the same frame has only the ended phase left. It reports both pressed and
        // released, and not held.
        out.push_back({t.id, t.position, !ended, touches_began_.contains(t.id), ended});
    }
    return out;
}

// ---------------------------------------------------------------- service

Input& input(Engine& engine) {
    return engine.require_service<Input>(install_input);
}

Input& input() { return input(Engine::current()); }

void install_input(Engine& engine) {
    // A second call changes nothing, so the service is not added as a system twice.
    if (engine.installed_already<Input>()) return;
    auto service = std::make_shared<Input>(engine);
    engine.set_service(service);
    engine.add_system(*service);
    // The callback holds a plain pointer and does not keep the service alive, so the service must
    // outlive the interface's use of it.
    Input* source = service.get();
    ui(engine).set_pointer_source([source] { return source->pointer_samples(); });
}

}  // namespace engine
