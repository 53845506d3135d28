#pragma once
// A screen-covering canvas and helpers that place elements on it by centre and size, in canvas
// units (the headless screen is 1280x720, so canvas units are pixels unless a test resizes it).
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "tests/support/fixture.h"

namespace ui_tests {

using namespace engine;

class UiTest : public testing_support::EngineTest {
protected:
    SceneObject& canvas_object(int sort_order = 0) {
        SceneObject& o = make("canvas");
        o.add<UiRect>();
        o.add<Canvas>().sort_order = sort_order;
        return o;
    }
    SceneObject& canvas() {
        if (!canvas_) canvas_ = &canvas_object();
        return *canvas_;
    }
    // An element anchored at its parent's bottom-left corner, centred on `centre`.
    static SceneObject& element(SceneObject& parent, std::string name, Vec2 centre, Vec2 size) {
        SceneObject& o = parent.add_child(std::move(name));
        UiRect&      r = o.add<UiRect>();
        r.anchor_min = r.anchor_max = {0, 0};
        r.anchored_position         = centre;
        r.size_delta                = size;
        return o;
    }
    // A button with its image, counting its clicks.
    Button& button(SceneObject& parent, std::string name, Vec2 centre, Vec2 size, int* clicks) {
        SceneObject& o = element(parent, std::move(name), centre, size);
        o.add<Image>();
        Button& b = o.add<Button>();
        b.on_click.add([clicks] { ++*clicks; });
        return b;
    }
    // A quick tap at one point: press and release before a frame, which sees the press; the
    // release (and the click) goes out in the frame after.
    void tap(Vec2 at) {
        input().move_pointer(at);
        input().press_pointer();
        input().release_pointer();
        run_frames(2);
    }

private:
    SceneObject* canvas_ = nullptr;
};

}  // namespace ui_tests
