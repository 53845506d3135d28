#pragma once
// Windowed play: an SDL window with an OpenGL 3.3 core context that draws the frame in step 8
// (the scene's cameras, the user interface, the overlays and the debug tools), feeds SDL
// input into the input service, plays audio through SDL and saves screenshots (F12 into the data
// folder). It is a service of the engine (engine.service<Window>()) made by install_window().
//
// Frames are driven by run() for play, or by anyone calling Engine::run_frame (the console);
// events are read in the drawing step, so they reach the game from the next frame on, as
// injected input does. While an overlay holds the game (a full-screen ad waiting for the player),
// run() holds frames back and only the held overlays are drawn, with real time passing
// (hold_frame).
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/platform/sdl_gl/screen_picture.h"
#include "engine/platform/window/window_overlay.h"

namespace engine {

class DebugTools;
struct FrameCounters;

struct WindowOptions {
    int         width  = 1280;
    int         height = 720;
    std::string title  = "Streetline";
    bool        vsync  = true;
    bool        hidden = false;               // no window on the desktop (tests, benchmarks)
    bool        audio  = true;
};

class Window : public FrameSystem {
public:
    // Use install_window().
    Window(Engine& engine, const WindowOptions& options);
    ~Window() override;
    Window(const Window&)            = delete;
    Window& operator=(const Window&) = delete;

    bool               opened() const;
    const std::string& open_error() const;
    int  width() const;
    int  height() const;
    // The player closed the window (the run then quits).
    bool closed() const;

    // Plays until the game quits or the window is closed; returns the process exit code.
    int    run();
    // Real seconds since the previous call, without the time spent holding for an ad.
    double take_frame_time();
    // An overlay holds the game (a full-screen ad waits for the player to close it).
    bool   holding() const;
    // One held frame: real time passes by `real_seconds`, events are read, the overlay is drawn.
    void   hold_frame(double real_seconds);

    // Draws the current state (scene, UI, overlays) and reads it back.
    ScreenPicture capture();
    bool          save_screenshot(const std::filesystem::path& path);
    // The data folder's name for the next F12 screenshot.
    std::filesystem::path next_screenshot_path() const;

    // Adds an overlay drawn over every later picture; the window keeps it until it closes.
    template <class T, class... Args>
    T& add_overlay(Args&&... args) {
        auto overlay = std::make_unique<T>(std::forward<Args>(args)...);
        T&   added   = *overlay;
        keep_overlay(std::move(overlay));
        return added;
    }
    DebugTools&          debug();
    const FrameCounters& counters() const;
    // The 3D world's share of the screen's pixels along each side, from 0.25 to 1 (1 at first;
    // the browser page may set less): below 1 it is drawn smaller and stretched under the UI.
    void  set_world_scale(float scale);
    float world_scale() const;

    void draw() override;

private:
#ifdef __EMSCRIPTEN__
    void browser_frame();
#endif
    void keep_overlay(std::unique_ptr<WindowOverlay> overlay);

    friend Window* install_window(Engine& engine, const WindowOptions& options);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Opens the window and installs it with the SDL audio device; null, with the reason in the log,
// when no window or GL 3.3 context can be made (the caller then plays headless).
Window* install_window(Engine& engine, const WindowOptions& options = {});
// The window of the app run, or null.
Window* window(Engine& engine);

}  // namespace engine
