#pragma once
// The player's input of one app run: the pointer (the mouse), keys by name, touches, and named
// axes. Tests and the console inject it; the windowed platform feeds it from its events.
//
// Per-frame flags ("went down this frame", pointer movement, touch phases) hold for exactly one
// frame: what is injected between two frames shows in the whole next frame and is cleared at its
// end; what is injected while a frame runs takes effect from the next frame.
//
// Screen points are pixels with the origin at the bottom left and y up. Key names are lower case
// ("a", "space", "left shift", "left ctrl", "return", "escape", "up", "left", ...); names are
// matched without regard to case.
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/ui/ui_system.h"

namespace engine {

enum class TouchPhase { began, moved, stationary, ended, cancelled };

struct Touch {
    int        id = 0;
    Vec2       position{0, 0};
    Vec2       delta{0, 0};   // movement this frame
    TouchPhase phase = TouchPhase::began;
};

class Input : public FrameSystem {
public:
    static constexpr int   kPointerButtons   = 3;       // 0 primary, 1 secondary, 2 middle
    static constexpr float kMouseSensitivity = 0.1f;    // "Mouse X"/"Mouse Y" per pixel moved

    explicit Input(Engine& engine);
    // The actions and their keys when no bindings file says otherwise.
    static std::map<std::string, std::vector<std::string>> default_actions();

    // --- injection
    void move_pointer(const Vec2& screen_point);
    void press_pointer(int button = 0);
    void release_pointer(int button = 0);
    void press_key(std::string_view name);
    void release_key(std::string_view name);
    void begin_touch(int id, const Vec2& screen_point);
    void move_touch(int id, const Vec2& screen_point);
    void end_touch(int id, bool cancelled = false);
    // Releases every key, button and touch (the window lost the focus).
    void release_all();

    // --- queries
    Vec2 pointer_position() const { return pointer_; }
    Vec2 pointer_delta() const { return pointer_delta_; }
    bool pointer_held(int button = 0) const;
    bool pointer_pressed(int button = 0) const;    // went down this frame
    bool pointer_released(int button = 0) const;   // went up this frame
    bool key_held(std::string_view name) const;
    bool key_pressed(std::string_view name) const;
    bool key_released(std::string_view name) const;
    bool any_key_pressed() const { return !keys_pressed_.empty(); }
    const std::vector<Touch>& touches() const { return touches_; }
    // "Horizontal", "Vertical" (-1, 0 or 1 from their keys), "Mouse X", "Mouse Y" (movement this
    // frame times the sensitivity), and axes defined here. An unknown axis reads 0 with one error.
    float axis(std::string_view name) const;
    void  define_axis(std::string name, std::vector<std::string> negative_keys,
                      std::vector<std::string> positive_keys);
    // Named actions ("fire", "enter_exit", "horn", ...) and the keys that trigger them; an
    // unknown action has no keys and is never pressed.
    void bind_action(std::string name, std::vector<std::string> keys);
    bool action_pressed(std::string_view name) const;
    bool action_held(std::string_view name) const;
    // The first key of the action as a player reads it on a label ("E", "Left Ctrl"), or empty.
    std::string action_label(std::string_view name) const;
    const std::map<std::string, std::vector<std::string>, std::less<>>& actions() const { return actions_; }

    // The pointers as the user interface dispatches them: the mouse once it has been reported,
    // and every touch (a cancelled touch is left out, so nothing is clicked by it).
    std::vector<PointerSample> pointer_samples() const;

    void end_of_frame() override;

private:
    struct Event;
    struct AxisKeys {
        std::vector<std::string> negative;
        std::vector<std::string> positive;
    };

    bool in_frame() const;
    void submit(Event event);
    void apply(const Event& event);
    void clear_frame_flags();
    bool any_held(const std::vector<std::string>& keys) const;
    Touch* find_touch(int id);

    Engine&                          engine_;
    Vec2                             pointer_{0, 0};
    Vec2                             pointer_delta_{0, 0};
    bool                             pointer_known_ = false;   // moved or pressed at least once
    std::array<bool, kPointerButtons> buttons_held_{};
    std::array<bool, kPointerButtons> buttons_pressed_{};
    std::array<bool, kPointerButtons> buttons_released_{};
    std::set<std::string>            keys_held_;
    std::set<std::string>            keys_pressed_;
    std::set<std::string>            keys_released_;
    std::vector<Touch>               touches_;
    std::set<int>                    touches_began_;           // began this frame
    std::map<std::string, AxisKeys, std::less<>> axes_;
    std::map<std::string, std::vector<std::string>, std::less<>> actions_;
    mutable std::set<std::string, std::less<>>   reported_axes_;
    std::vector<Event>               deferred_;
    unsigned long long               cleared_frame_ = 0;
};

Input& input();
Input& input(Engine& engine);
void   install_input(Engine& engine);

}  // namespace engine
