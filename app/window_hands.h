#pragma once
// The windowed autoplay's hands: presses, keys and touches posted as SDL window events (mouse
// motion and buttons, key down and up with the key's SDL code, fingers down and up), read by the window on its next frame like a
// player's own. Screen points of the user interface (y up from the bottom) become window pixels.
#include <string>

#include "app/autoplay_driver.h"
#include "engine/platform/window/window.h"

namespace app {

class WindowHands : public AutoplayHands {
public:
    explicit WindowHands(engine::Window& window) : window_(window) {}

    void pointer(const engine::Vec2& at, bool down) override;
    void move(const engine::Vec2& at) override;
    void key(const std::string& name, bool down) override;
    void touch(int finger, const engine::Vec2& at, bool down) override;
    bool covered() const override { return window_.holding(); }
    // A held window (a full-screen ad up) passes real time to its overlay, as its own loop does.
    bool hold_step() override;

private:
    engine::Window& window_;
};

}  // namespace app
