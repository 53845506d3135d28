#pragma once
// Windowed play: an SDL window with an OpenGL 3.3 core context that draws the frame in step 8
// (the scene's cameras, the user interface, the ad SDK's screens and the debug tools), feeds SDL
// input into the input service, plays audio through SDL and saves screenshots (F12 into the data
// folder). It is a service of the engine (engine.service<Window>()) made by install_window().
//
// Frames are driven by run() for play, or by anyone calling Engine::run_frame (the console);
// events are read in the drawing step, so they reach the game from the next frame on, as
// injected input does. While a full-screen ad waits for the player, run() holds frames back and
// only the ad's overlay is drawn, with real time passing (hold_frame).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/window/screen_picture.h"

namespace engine {

class AdScreen;
class DebugTools;
struct FrameCounters;

struct WindowOptions {
    int         width  = 1280;
    int         height = 720;
    std::string title  = "Streetline";
    bool        vsync  = true;
    bool        hidden = false;               // no window on the desktop (tests, benchmarks)
    bool        player_answers_ads = true;    // false: the SDK closes its ads and answers its forms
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
    // A full-screen ad waits for the player to close it.
    bool   holding() const;
    // One held frame: real time passes by `real_seconds`, events are read, the overlay is drawn.
    void   hold_frame(double real_seconds);

    // Draws the current state (scene, UI, overlays) and reads it back.
    ScreenPicture capture();
    bool          save_screenshot(const std::filesystem::path& path);
    // The data folder's name for the next F12 screenshot.
    std::filesystem::path next_screenshot_path() const;

    AdScreen&            ads();
    DebugTools&          debug();
    const FrameCounters& counters() const;

    void draw() override;

private:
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
