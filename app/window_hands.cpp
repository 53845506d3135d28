/*
 * Turns the autoplay's actions into entries on SDL's event queue, so a call returns before
 * anything has reacted to it. Mouse positions are sent as whole pixels, finger positions as
 * fractions of the window size, and keys are looked up by SDL's own names. Stepping a held window
 * is the exception: it sleeps and advances the window directly.
 */
#include "app/window_hands.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/log.h"

namespace app {

void WindowHands::move(const engine::Vec2& at) {
    SDL_Event move{};
    move.type     = SDL_MOUSEMOTION;
    move.motion.x = int(std::lround(at.x));
    // Flips y and keeps it inside the window: at height 720, y 0 becomes row 719 and y 719 becomes
    // row 0.
    move.motion.y = window_.height() - 1 - int(std::lround(at.y));
    SDL_PushEvent(&move);
}

void WindowHands::pointer(const engine::Vec2& at, bool down) {
    const int x = int(std::lround(at.x));
    const int y = window_.height() - 1 - int(std::lround(at.y));
    SDL_Event move{};
    move.type       = SDL_MOUSEMOTION;
    move.motion.x   = x;
    move.motion.y   = y;
    // Queued before the button event, so the pointer is already at the spot when the press or
    // release is read.
    SDL_PushEvent(&move);
    SDL_Event press{};
    press.type          = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state  = down ? SDL_PRESSED : SDL_RELEASED;
    press.button.clicks = 1;
    press.button.x      = x;
    press.button.y      = y;
    SDL_PushEvent(&press);
}

void WindowHands::touch(int finger, const engine::Vec2& at, bool down) {
    SDL_Event e{};
    e.type             = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.touchId  = 1;
    e.tfinger.fingerId = finger;
    // SDL finger coordinates run from 0 to 1; a window without width or height gives 0 instead of
    // a division by zero.
    e.tfinger.x        = window_.width() > 0 ? at.x / float(window_.width()) : 0;
    e.tfinger.y        = window_.height() > 0 ? 1 - at.y / float(window_.height()) : 0;
    e.tfinger.pressure = down ? 1 : 0;
    SDL_PushEvent(&e);
}

bool WindowHands::hold_step() {
    if (!window_.holding()) return false;
    constexpr double kHeldFrame = 1.0 / 30;
    // The cast drops the fraction, so the sleep is 33 ms for a step of 33.3 ms.
    SDL_Delay(Uint32(kHeldFrame * 1000));
    window_.hold_frame(kHeldFrame);
    return true;
}

void WindowHands::key(const std::string& name, bool down) {
    const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    if (code == SDLK_UNKNOWN) {
        engine::log_warning("Autoplay: no window key is called '" + name + "'");
        return;
    }
    SDL_Event e{};
    e.type             = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state        = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym   = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&e);
}

}  // namespace app
