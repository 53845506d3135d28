#include "engine/platform/window/window.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <vector>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include "engine/platform/sdl_gl/gl_api.h"
#include <imgui.h>
#include <imgui/backends/imgui_impl_sdl.h>

#include "engine/core/log.h"
#include "engine/media/audio_mixer.h"
#include "engine/platform/input.h"
#include "engine/platform/window/debug_tools.h"
#include "engine/platform/window/imgui_drawing.h"
#include "engine/platform/window/input_feed.h"
#include "engine/platform/sdl_gl/scene_drawing.h"
#include "engine/platform/sdl_gl/sdl_audio_device.h"
#include "engine/platform/sdl_gl/ui_drawing.h"
#include "engine/render/render_world.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

constexpr float kImGuiFontSize = 18;
#ifdef __EMSCRIPTEN__
constexpr double kShownInterval = 1.0 / 30;  // seconds between the pictures of back-to-back frames
constexpr double kLongestPictureHold = 30;   // seconds a held picture waits for the page at most

// The page's picture hold (Module.pictureHold, which the page sets): a page that wants a
// picture of a moment of back-to-back play (its test, at a milestone) asks for it as the moment's
// line is printed; the play then stops on the first frame drawn after it until the page lets go.
enum PictureHold { kNoHold = 0, kHoldAsked = 1, kHoldNextFrame = 2, kHoldShown = 3 };
int  picture_hold() { return EM_ASM_INT({ return Module.pictureHold | 0; }); }
void set_picture_hold(int state) { EM_ASM({ Module.pictureHold = $0; }, state); }

// Shows the frame just drawn until the page lets go (or gives up waiting, with a warning).
void hold_for_picture() {
    set_picture_hold(kHoldShown);
    const Uint64 start = SDL_GetPerformanceCounter();
    while (picture_hold() == kHoldShown) {
        emscripten_sleep(20);
        const double waited = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                              static_cast<double>(SDL_GetPerformanceFrequency());
        if (waited > kLongestPictureHold) {
            log_warning("The page asked to hold the play for a picture and did not let go; playing on");
            set_picture_hold(kNoHold);
        }
    }
}
#endif

// SDL's video subsystem with a window and a GL 3.3 core context; each step undone in reverse.
struct SdlWindow {
    SDL_Window*   window  = nullptr;
    SDL_GLContext context = nullptr;
    bool          video   = false;

    ~SdlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    std::string open(const WindowOptions& o) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("SDL video did not start: ") + SDL_GetError();
        video = true;
#ifdef __EMSCRIPTEN__
        // WebGL 2 is OpenGL ES 3.0.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!window) return std::string("The window could not be made: ") + SDL_GetError();
        context = SDL_GL_CreateContext(window);
        if (!context) return std::string("No OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_GL_MakeCurrent(window, context);
        SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
        return {};
    }
};

// Dear ImGui on the window: made after the context, gone before it.
struct ImGuiLayer {
    bool context = false, platform = false;
    std::unique_ptr<ImGuiDrawing> drawing;

    ~ImGuiLayer() {
        drawing.reset();
        if (platform) ImGui_ImplSDL2_Shutdown();
        if (context) ImGui::DestroyContext();
    }

    bool open(SDL_Window* window, SDL_GLContext gl, const std::string& font_path, gl::Program& pictures) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        context = true;
        ImGuiIO& io    = ImGui::GetIO();
        io.IniFilename = nullptr;   // the layout is not kept between runs
        io.LogFilename = nullptr;
        if (!io.Fonts->AddFontFromFileTTF(font_path.c_str(), kImGuiFontSize)) io.Fonts->AddFontDefault();
        ImGui::StyleColorsDark();
        platform = ImGui_ImplSDL2_InitForOpenGL(window, gl);
        if (!platform) return false;
        drawing = std::make_unique<ImGuiDrawing>(pictures);
        return drawing->ok();
    }
};

std::string time_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%Y%m%d-%H%M%S");
    return out.str();
}

}  // namespace

struct Window::Impl {
    Engine&                       engine;
    WindowOptions                 options;
    SdlWindow                     sdl;
    ImGuiLayer                    imgui;
    std::unique_ptr<gl::SceneDrawing> scene;
    std::unique_ptr<gl::UiDrawing>    ui_drawing;
    std::unique_ptr<InputFeed>    feed;
    std::vector<std::unique_ptr<WindowOverlay>> overlays;
    DebugTools                    debug;
    FrameCounters                 counters;
    int                           width = 0, height = 0;
    bool                          closed = false;
    bool                          screenshot_wanted = false;
    Uint64                        last_tick = 0;
    double                        held_seconds = 0;
    int                           screenshot_serial = 0;
    std::string                   error;   // why the window did not open; empty when it did
    Uint64                        hold_tick = 0;       // the browser: the previous held frame
    Uint64                        shown_tick = 0;      // the browser: when a picture was last shown
    bool                          browser_frame = false;  // inside the browser's frame callback

    Impl(Engine& e, const WindowOptions& o) : engine(e), options(o), debug(e) {}

    std::string open() {
        if (std::string error = sdl.open(options); !error.empty()) return error;
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        log_info(std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?"));
        scene = std::make_unique<gl::SceneDrawing>();
        if (!scene->ok()) return "The scene shaders did not build";
#ifdef __EMSCRIPTEN__
        // The page says how finely the 3D world is drawn against the canvas's pixels.
        scene->set_world_scale(static_cast<float>(EM_ASM_DOUBLE({ return Number(Module.worldScale) || 1; })));
        if (scene->world_scale() < 1) {
            std::ostringstream scale;
            scale << "The 3D world is drawn at " << scene->world_scale() << " of the canvas's size";
            log_info(scale.str());
        }
#endif
        const std::string font_path = ui(engine).font().path();
        ui_drawing = std::make_unique<gl::UiDrawing>(scene->resources(), font_path);
        if (!ui_drawing->ok()) return "The user-interface shaders did not build";
        if (!imgui.open(sdl.window, sdl.context, font_path, ui_drawing->picture_program())) return "Dear ImGui did not start on the window";
        feed = std::make_unique<InputFeed>(engine, KeyBindings::load_or_create(engine.config().data_dir.empty()
                                                                                    ? std::filesystem::temp_directory_path()
                                                                                    : engine.config().data_dir));
        update_size();
        last_tick = SDL_GetPerformanceCounter();
        return {};
    }

    void update_size() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(sdl.window, &w, &h);
        if (w < 1 || h < 1) return;
        width  = w;
        height = h;
        feed->resize(w, h);
    }

    void start_audio() {
        if (!options.audio) return;
        auto device = std::make_unique<SdlAudioDevice>();
        if (!device->open()) return;
        audio().set_device(std::move(device));
    }

    // Reads every waiting event: the window's own keys, then ImGui, then the game's input.
    void read_events() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            if (e.type == SDL_QUIT) {
                closed = true;
                continue;
            }
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
                update_size();
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                if (e.key.keysym.sym == SDLK_F12) screenshot_wanted = true;
                if (e.key.keysym.sym == SDLK_F3) debug.stats_shown = !debug.stats_shown;
                if (e.key.keysym.sym == SDLK_F1) debug.inspector_shown = !debug.inspector_shown;
            }
            const ImGuiIO& io = ImGui::GetIO();
            feed->handle(e, io.WantCaptureMouse, io.WantCaptureKeyboard && io.WantTextInput);
        }
        if (closed && !engine.quit_requested()) engine.quit();
    }

    void begin_imgui() {
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
    }

    void end_imgui() {
        ImGui::Render();
        imgui.drawing->draw(*ImGui::GetDrawData());
    }

    // The whole picture of a frame, not yet shown.
    void render() {
        for (auto& overlay : overlays) overlay->prepare();
        scene->draw(render_world(), width, height, engine.time().frame_count());
        gl::PointerLook look{feed->pointer(), feed->pointer_held()};
        const auto world_view = gl::screen_view(render_world(), width, height);
        ui_drawing->draw(ui(engine), width, height, look, engine.time().real_time(),
                         world_view ? ui(engine).world_draw_list(*world_view) : std::vector<DrawItem>{});
        const auto& s = scene->counters();
        counters = {s.cameras, s.draws, s.culled, s.shadows, ui_drawing->quads_drawn(), s.triangles};
        begin_imgui();
        const ImVec2 size = ImGui::GetIO().DisplaySize;
        for (auto& overlay : overlays) overlay->draw(size.x, size.y);
        debug.draw(counters);
        end_imgui();
    }

    void render_hold() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        begin_imgui();
        const ImVec2 size = ImGui::GetIO().DisplaySize;
        for (auto& overlay : overlays)
            if (overlay->holding()) overlay->draw_held(size.x, size.y, engine.time().real_time());
        end_imgui();
    }

    void save_wanted_screenshot() {
        if (!screenshot_wanted) return;
        screenshot_wanted = false;
        write_png(read_screen(width, height), next_screenshot_path());
    }

    std::filesystem::path next_screenshot_path() {
        std::filesystem::path dir = engine.config().data_dir.empty() ? std::filesystem::current_path() : engine.config().data_dir;
        return dir / ("screenshot-" + time_stamp() + "-" + std::to_string(++screenshot_serial) + ".png");
    }
};

Window::Window(Engine& engine, const WindowOptions& options) : impl_(std::make_unique<Impl>(engine, options)) {
    impl_->error = impl_->open();
}

const std::string& Window::open_error() const { return impl_->error; }

Window::~Window() {
    impl_->engine.remove_system(*this);
    SDL_GL_MakeCurrent(impl_->sdl.window, impl_->sdl.context);
    // GL objects go while their context lives; the SDL layers after them (Impl's member order).
    impl_->ui_drawing.reset();
    impl_->scene.reset();
}

bool Window::opened() const { return impl_->error.empty(); }
int  Window::width() const { return impl_->width; }
int  Window::height() const { return impl_->height; }
bool Window::closed() const { return impl_->closed; }
void Window::keep_overlay(std::unique_ptr<WindowOverlay> overlay) { impl_->overlays.push_back(std::move(overlay)); }
DebugTools&          Window::debug() { return impl_->debug; }
const FrameCounters& Window::counters() const { return impl_->counters; }
void  Window::set_world_scale(float scale) { impl_->scene->set_world_scale(scale); }
float Window::world_scale() const { return impl_->scene->world_scale(); }
std::filesystem::path Window::next_screenshot_path() const { return impl_->next_screenshot_path(); }

double Window::take_frame_time() {
    const Uint64 now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - impl_->last_tick) / static_cast<double>(SDL_GetPerformanceFrequency());
    impl_->last_tick = now;
    seconds -= impl_->held_seconds;   // held time was passed to the engine already
    impl_->held_seconds = 0;
    return seconds > 1e-6 ? seconds : 1e-6;
}

bool Window::holding() const {
    if (impl_->closed) return false;
    return std::any_of(impl_->overlays.begin(), impl_->overlays.end(), [](const auto& o) { return o->holding(); });
}

void Window::hold_frame(double real_seconds) {
    if (real_seconds > 0) {
        impl_->engine.pass_real_time(real_seconds);
        impl_->held_seconds += real_seconds;
    }
    impl_->read_events();
    impl_->render_hold();
    SDL_GL_SwapWindow(impl_->sdl.window);
}

#ifdef __EMSCRIPTEN__
// One frame of play in the browser's animation frame: a held frame while an overlay holds the
// game, a game frame otherwise.
void Window::browser_frame() {
    Engine& engine = impl_->engine;
    if (engine.quit_requested() || impl_->closed) {
        emscripten_cancel_main_loop();
        return;
    }
    impl_->browser_frame = true;
    if (holding()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds = impl_->hold_tick ? static_cast<double>(now - impl_->hold_tick) /
                                                      static_cast<double>(SDL_GetPerformanceFrequency())
                                                : 0.0;
        impl_->hold_tick = now;
        hold_frame(seconds);
    } else {
        impl_->hold_tick = 0;
        engine.run_frame(take_frame_time());
    }
    impl_->browser_frame = false;
}
#endif

int Window::run() {
    Engine& engine = impl_->engine;
    take_frame_time();
#ifdef __EMSCRIPTEN__
    // The browser drives the frames; this call does not return (the page keeps running).
    (void)engine;
    emscripten_set_main_loop_arg([](void* self) { static_cast<Window*>(self)->browser_frame(); }, this, 0, 1);
    return 0;
#endif
    while (!engine.quit_requested() && !impl_->closed) {
        bool held = false;
        while (holding()) {
            held = true;
            const Uint64 before = SDL_GetPerformanceCounter();
            SDL_Delay(5);
            hold_frame(static_cast<double>(SDL_GetPerformanceCounter() - before) / static_cast<double>(SDL_GetPerformanceFrequency()));
        }
        if (held) impl_->feed->resync_keys();  // keys held through the ad count from the first frame back
        engine.run_frame(take_frame_time());
    }
    return 0;
}

void Window::draw() {
    const Uint64 start = SDL_GetPerformanceCounter();
    impl_->read_events();
    if (impl_->closed) return;
#ifdef __EMSCRIPTEN__
    // Frames run back to back (the autoplay, a script) show a picture and give the browser its
    // turn about 30 times a second; the frames between are not drawn, as nobody would see them.
    // A picture asked for in this frame is of the next one: a scene opened at the end of this
    // frame runs its start step before it is first drawn.
    const bool driven = !impl_->browser_frame;
    const int  hold   = driven ? picture_hold() : kNoHold;
    if (hold == kHoldAsked) set_picture_hold(kHoldNextFrame);
    const bool held = hold == kHoldNextFrame;
    if (driven && !held &&
        static_cast<double>(start - impl_->shown_tick) < kShownInterval * static_cast<double>(SDL_GetPerformanceFrequency()))
        return;
#endif
    impl_->render();
    impl_->save_wanted_screenshot();
    SDL_GL_SwapWindow(impl_->sdl.window);
#ifdef __EMSCRIPTEN__
    if (driven) {
        if (held) hold_for_picture();
        emscripten_sleep(0);
        impl_->shown_tick = SDL_GetPerformanceCounter();
    }
#endif
    impl_->debug.record_frame_time(static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                   static_cast<double>(SDL_GetPerformanceFrequency()));
}

ScreenPicture Window::capture() {
    if (holding()) impl_->render_hold();
    else impl_->render();
    glFinish();
    return read_screen(impl_->width, impl_->height);
}

bool Window::save_screenshot(const std::filesystem::path& path) { return write_png(capture(), path); }

Window* install_window(Engine& engine, const WindowOptions& options) {
    if (engine.headless()) {
        log_error("A headless engine draws nothing; start the engine with headless = false to open a window");
        return nullptr;
    }
    if (Window* existing = window(engine)) return existing;
    auto made = std::make_shared<Window>(engine, options);
    if (!made->open_error().empty()) {
        log_warning(made->open_error() + "; running without a window");
        return nullptr;
    }
    engine.set_service(made);
    engine.add_system(*made);
    made->impl_->start_audio();
    return made.get();
}

Window* window(Engine& engine) { return engine.service<Window>(); }

}  // namespace engine
