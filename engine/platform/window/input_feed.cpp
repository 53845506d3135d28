/*
 * Translates SDL events into calls on the engine's Input and UI, and keeps its own record of held
 * keys so that presses and releases can be paired. Keyboard keys and controller buttons go through
 * key(), which spreads a key over its aliases; the stick has a map of its own and calls Input
 * directly. Key and mouse releases are let through even while the debug tools hold those devices.
 * Losing focus clears the key record, and regaining it fills it again from SDL's keyboard state.
 * The size given to resize() is what converts SDL's top-left coordinates into the UI's.
 */
#include "engine/platform/window/input_feed.h"

#include <algorithm>
#include <cctype>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Left, right and middle become 0, 1 and 2, which is not SDL's own order. Other buttons give -1,
// and handle() drops them.
int pointer_button(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

InputFeed::InputFeed(Engine& engine, KeyBindings bindings)
    : engine_(engine), input_(input(engine)), bindings_(std::move(bindings)) {
    bindings_.apply_axes(input_);
    bindings_.apply_actions(input_);
    // A failure here costs the controllers alone, so it is logged and construction goes on.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log_warning(std::string("Game controllers are not available: ") + SDL_GetError());
    // Opens controllers that are already plugged in. SDL may announce the same devices again as
    // added, which open_controller() tolerates.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open_controller(i);
}

InputFeed::~InputFeed() {
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
    controllers_.clear();
}

std::string InputFeed::key_name(int sdl_keycode) {
    std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdl_keycode));
    // The unsigned char parameter matters: tolower is undefined for negative char values, which
    // bytes of non-ASCII key names can be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

void InputFeed::resize(int width, int height) {
    // Ignoring an empty size keeps the last usable one for the pointer flip and the touch scaling.
    if (width < 1 || height < 1) return;
    width_  = width;
    height_ = height;
    ui(engine_).set_screen_size(Vec2(width, height));
}

// Compares SDL's current key state with keyboard_keys_ and sends the differences through key(), so
// aliases follow as they do for ordinary events.
void InputFeed::resync_keys() {
    int          count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (!state) return;
    std::map<std::string, bool> now;
    for (int code = 0; code < count; ++code)
        if (state[code]) {
            const SDL_Keycode sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(code));
            if (sym != SDLK_UNKNOWN) now[key_name(sym)] = true;
        }
    // Releases go before presses because keys can share an alias. If right shift was swapped for
    // left shift, releasing the right one also releases "left shift" under the default aliases;
    // the press that follows sets it again, while the opposite order would leave it up.
    for (const auto& [name, held] : std::map<std::string, bool>(keyboard_keys_))
        if (held && !now.contains(name)) key(name, false);
    for (const auto& [name, held] : now)
        if (!keyboard_keys_[name]) key(name, true);
}

// Records the state under the key's own name, then reports it to Input under that name and its
// aliases. Controller buttons arrive here as their bound keys.
void InputFeed::key(const std::string& name, bool down) {
    keyboard_keys_[name] = down;
    for (const std::string& n : bindings_.names_for(name)) {
        if (down) input_.press_key(n);
        else input_.release_key(n);
    }
}

void InputFeed::handle(const SDL_Event& e, bool pointer_taken, bool keys_taken) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::string name = key_name(e.key.keysym.sym);
            const bool down = e.type == SDL_KEYDOWN;
            // This test covers presses alone. A release still reaches the game, so a key held
            // since before the input gained focus can come up.
            if (down && ui(engine_).focused_input()) {
                // Editing keys go to the focused text input rather than to the game; a held
                // backspace keeps erasing, as in any text field.
                if (name == "backspace") return ui(engine_).erase_back();
                if (name == "return" || name == "keypad enter") {
                    // A held return key repeats, but submits once.
                    if (!e.key.repeat) ui(engine_).submit();
                    return;
                }
            }
            // The system's key repeat would otherwise look like fresh presses to the game.
            if (e.key.repeat) break;
            // Releases pass, so a key pressed before the tools took the keyboard does not stay
            // down.
            if (keys_taken && down) break;
            key(name, down);
            break;
        }
        case SDL_TEXTINPUT:
            if (!keys_taken && ui(engine_).focused_input()) ui(engine_).type_text(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches; those are dropped because the finger
            // events below already report them.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // In a window 720 high, SDL's top row 0 becomes 719 and its bottom row 719 becomes 0.
            pointer_ = Vec2(float(e.motion.x), float(height_ - 1 - e.motion.y));
            if (!pointer_taken) input_.move_pointer(pointer_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = pointer_button(e.button.button);
            if (button < 0) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // held_ and pointer_ are updated even when the tools hold the mouse, so pointer() and
            // pointer_held() follow the real device.
            if (button == 0) held_ = down;
            pointer_ = Vec2(float(e.button.x), float(height_ - 1 - e.button.y));
            if (pointer_taken && down) break;
            input_.move_pointer(pointer_);
            if (down) input_.press_pointer(button);
            else input_.release_pointer(button);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL's finger id has 64 bits; the mask keeps the low 31, so the int is never
            // negative.
            const int  id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
            // Finger positions are fractions of the window: (0.25, 0.25) at 1280 by 720 becomes
            // (320, 540).
            const Vec2 at(e.tfinger.x * float(width_), (1.0f - e.tfinger.y) * float(height_));
            if (e.type == SDL_FINGERDOWN) input_.begin_touch(id, at);
            else if (e.type == SDL_FINGERMOTION) input_.move_touch(id, at);
            else input_.end_touch(id);
            break;
        }
        // The meaning of "which" differs: a device index when a controller is added, an instance
        // id when it is removed.
        case SDL_CONTROLLERDEVICEADDED: open_controller(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: close_controller(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* button = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            // SDL returns null for a button it has no name for, and an unbound button gives an
            // empty key; both end up ignored.
            const std::string bound = button ? bindings_.controller_key(button) : std::string();
            if (!bound.empty()) key(bound, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: stick(e.caxis.which, e.caxis.axis, e.caxis.value); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // Runs before the focus report, so whoever answers the report finds the held
                    // keys already up to date.
                    resync_keys();
                    engine_.app_focus().report(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input_.release_all();
                    // release_all() has already told Input, so the record is just marked. With
                    // these cleared, resync_keys() presses again whatever is still down when focus
                    // returns.
                    for (auto& [name, held] : keyboard_keys_) held = false;
                    held_ = false;
                    engine_.app_focus().report(false);
                    break;
                default: break;
            }
            break;
        default: break;
    }
}

// The left stick past its dead zone holds the "gamepad ..." keys the axes list.
void InputFeed::stick(int, int axis, short value) {
    std::string negative, positive;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) negative = "gamepad left", positive = "gamepad right";
    else if (axis == SDL_CONTROLLER_AXIS_LEFTY) negative = "gamepad up", positive = "gamepad down";  // SDL's y points down
    else return;
    // Axis events arrive in a stream, so Input hears about changes alone. A value of -20000 holds
    // the negative key and frees the positive one; exactly 12000 or -12000 still counts as rest.
    auto set = [&](const std::string& name, bool on) {
        bool& held = stick_keys_[name];
        if (held == on) return;
        held = on;
        if (on) input_.press_key(name);
        else input_.release_key(name);
    };
    set(negative, value < -kStickDeadZone);
    set(positive, value > kStickDeadZone);
}

void InputFeed::open_controller(int device_index) {
    // Joysticks for which SDL has no controller mapping are left out.
    if (!SDL_IsGameController(device_index)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(device_index);
    if (!pad) {
        log_warning(std::string("A game controller could not be opened: ") + SDL_GetError());
        return;
    }
    // The instance id stays with the device while it is connected, whereas device indices shift as
    // others come and go.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (controllers_.contains(id)) {
        // SDL counts opens of the same device, so this gives back the extra one and the stored
        // pointer stays valid.
        SDL_GameControllerClose(pad);
        return;
    }
    controllers_[id] = pad;
    log_info(std::string("Game controller connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed"));
}

void InputFeed::close_controller(int instance_id) {
    auto it = controllers_.find(instance_id);
    // Ids that were not opened here are ignored.
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
}

}  // namespace engine
