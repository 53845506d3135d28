// User-interface costs per frame: pointer dispatch over a screen of buttons, and measuring a
// wrapped message (what a popup does twice on every show).
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/platform/input.h"
#include "engine/setup.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace {

using namespace engine;

// Builds an engine with one canvas and times two things on it: whole frames with a click in each,
// and a single text measurement. Screen installs the modules, opens an empty scene and makes the
// canvas; element then hangs a child with a UiRect under a given parent, both anchors at zero, so
// its centre is counted from that corner. Each benchmark owns its Screen and fills it before
// timing starts.
struct Screen {
    Engine       engine{[] {
        EngineConfig c;
        c.echo_log = false;
        return c;
    }()};
    SceneObject* canvas = nullptr;

    Screen() {
        install_modules(engine);
        engine.open_empty_scene();
        canvas = &engine.create_object("canvas");
        canvas->add<UiRect>();
        canvas->add<Canvas>();
    }
    UiRect& element(SceneObject& parent, Vec2 centre, Vec2 size) {
        UiRect& r    = parent.add_child("e").add<UiRect>();
        r.anchor_min = r.anchor_max = {0, 0};
        r.anchored_position         = centre;
        r.size_delta                = size;
        return r;
    }
};

// A grid of panels with a button and a label each; the mouse moves and clicks every frame.
void BM_PointerDispatchFrame(benchmark::State& state) {
    Screen      s;
    const int   n      = int(state.range(0));
    int         clicks = 0;
    for (int i = 0; i < n; ++i) {
        // Panels stand 40 apart in rows of 30, so i = 31 is centred at (80, 80). The button's
        // centre of 19 below is the middle of the 38-wide panel.
        UiRect& panel = s.element(*s.canvas, {float(40 + (i % 30) * 40), float(40 + (i / 30) * 40)}, {38, 38});
        panel.object().add<Image>();
        UiRect& b = s.element(panel.object(), {19, 19}, {30, 30});
        b.object().add<Image>();
        b.object().add<Button>().on_click.add([&] { ++clicks; });
        s.element(b.object(), {15, 15}, {30, 30}).object().add<Text>().text = "Go";
    }
    Input& in = input(s.engine);
    int    k  = 0;
    for (auto _ : state) {
        // The pointer steps through 30 columns and 10 rows, then starts again after 300 frames.
        // With 30 panels only the first row is filled, so nine in ten frames of a full sweep click
        // below it.
        in.move_pointer({float(40 + (k % 30) * 40), float(40 + ((k / 30) % 10) * 40)});
        in.press_pointer();
        in.release_pointer();
        s.engine.run_frame();
        ++k;
    }
    benchmark::DoNotOptimize(clicks);
    state.SetLabel(std::to_string(n * 4) + " elements");
}
BENCHMARK(BM_PointerDispatchFrame)->Arg(30)->Arg(300);

void BM_PreferredHeightOfAMessage(benchmark::State& state) {
    Screen s;
    Text&  t = s.element(*s.canvas, {640, 360}, {1024, 100}).object().add<Text>();
    t.text   = "Your progress has been saved. Watch a short video to double the coins you earned in this "
               "mission, or continue without the bonus. The offer stays until you leave the city.";
    t.font_size = 36;
    // The text and font size are set beforehand and no frame runs here, so only the measuring call
    // is timed.
    for (auto _ : state) benchmark::DoNotOptimize(t.preferred_height());
}
BENCHMARK(BM_PreferredHeightOfAMessage);

}  // namespace

BENCHMARK_MAIN();
