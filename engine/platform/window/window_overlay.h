#pragma once
// Something a higher layer draws over the window's picture with the ImGui layer (an SDK's own
// screens, for one). The window owns its overlays and calls them in the order they were added.
// An overlay may hold the game: the window then runs no frames and draws only the held picture.

namespace engine {

class WindowOverlay {
public:
    virtual ~WindowOverlay() = default;

    // Before each picture, outside the ImGui frame.
    virtual void prepare() {}
    // Inside the ImGui frame of a running frame, under the debug tools; sizes in window pixels.
    virtual void draw(float width, float height) = 0;
    // While the game is held: the picture over a black screen.
    virtual void draw_held(float, float, double /*real_time*/) {}
    // True while it holds the game.
    virtual bool holding() const { return false; }
};

}  // namespace engine
