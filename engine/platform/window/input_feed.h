#pragma once
// Turns SDL events into the engine's input: keys by name (with the bindings' aliases), the mouse
// with y flipped to the UI's bottom-left origin, touches in pixels, game controllers (buttons as
// the bound keys, the left stick as the "gamepad ..." keys of the axes), typed text into the
// focused text input, window focus into the app-focus notifier, window size into the UI.
#include <map>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/platform/window/key_bindings.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Input;

class InputFeed {
public:
    static constexpr short kStickDeadZone = 12000;   // of 32767

    InputFeed(Engine& engine, KeyBindings bindings);
    ~InputFeed();
    InputFeed(const InputFeed&)            = delete;
    InputFeed& operator=(const InputFeed&) = delete;

    // Feeds one event; `pointer_taken` (the debug tools hold the mouse) keeps mouse events back.
    void handle(const SDL_Event& event, bool pointer_taken, bool keys_taken);
    // Makes the input's held keys match the keyboard as SDL sees it now: keys pressed or let go
    // while the game was held (a full-screen ad) or while the window had no focus count again.
    void resync_keys();
    // The drawable size changed (also at start).
    void resize(int width, int height);

    const KeyBindings& bindings() const { return bindings_; }
    Vec2 pointer() const { return pointer_; }
    bool pointer_held() const { return held_; }
    int  controller_count() const { return static_cast<int>(controllers_.size()); }

    // SDL's key name as the engine names keys: lower case ("left shift", "return").
    static std::string key_name(int sdl_keycode);

private:
    void key(const std::string& name, bool down);
    void stick(int which, int axis, short value);
    void open_controller(int device_index);
    void close_controller(int instance_id);

    Engine&                               engine_;
    Input&                                input_;
    KeyBindings                           bindings_;
    int                                   height_ = 720;
    int                                   width_  = 1280;
    Vec2                                  pointer_{-1, -1};
    bool                                  held_ = false;
    std::map<int, _SDL_GameController*>   controllers_;   // by instance id
    std::map<std::string, bool>           stick_keys_;    // "gamepad left" ... held by a stick
    std::map<std::string, bool>           keyboard_keys_; // keys held down as the feed last reported
};

}  // namespace engine
