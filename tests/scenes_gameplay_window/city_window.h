#pragma once
// The city's gameplay scene in the window, worked through SDL's own events as a player would:
// fingers as on a phone, the mouse, keys. Memory is set low so that no traffic or crowd gets in
// the way.
#include <string>

#include <SDL.h>

#include "engine/ui/ui_rect.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/gameplay/gameplay_operations.h"
#include "game/city/life/city_life_operations.h"
#include "scenes/gameplay/gameplay_builder.h"
#include "tests/support/window/window_fixture.h"

namespace city_window {

using engine::Vec2;

class CityWindowTest : public testing_support::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        register_gameplay_operations(engine().operations());
        register_city_life_operations(engine().operations());
        engine().set_build_list({engine::SceneEntry{4, "gameplay", [](engine::Scene& scene) {
                                     scenes::city_play::assemble_gameplay(scene);
                                 }}});
        engine().device().set_memory_override(4096);
        engine().load_scene("gameplay");
        run_frames(2);
        city = gameplay::Instance.get();
        ASSERT_NE(city, nullptr);
    }

    // The middle and the size of a shown control, in window pixels from the bottom left.
    Vec2 middle_of(const std::string& name) {
        const engine::UiBox box = box_of(name);
        return box.min + box.size * 0.5f;
    }
    Vec2 size_of(const std::string& name) { return box_of(name).size; }

    void finger(int id, const Vec2& at, Uint32 type) {
        SDL_Event e{};
        e.type             = type;
        e.tfinger.touchId  = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x        = at.x / float(kWidth);
        e.tfinger.y        = 1 - at.y / float(kHeight);
        e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
        SDL_PushEvent(&e);
    }
    void mouse(const Vec2& at, Uint32 type) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = int(at.x);
            e.motion.y = kHeight - 1 - int(at.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x      = int(at.x);
            e.button.y      = kHeight - 1 - int(at.y);
        }
        SDL_PushEvent(&e);
    }
    void key(SDL_Keycode code, bool down) {
        SDL_Event e{};
        e.type           = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
    }

    // The pointer that works a control, finger 2 or the mouse: down, moved while held, and up.
    void pointer_down(const Vec2& at, bool by_mouse) {
        if (by_mouse) {
            mouse(at, SDL_MOUSEMOTION);
            run_frames(1);
            mouse(at, SDL_MOUSEBUTTONDOWN);
        } else {
            finger(2, at, SDL_FINGERDOWN);
        }
        run_frames(1);
    }
    void pointer_move(const Vec2& to, bool by_mouse) {
        if (by_mouse) mouse(to, SDL_MOUSEMOTION);
        else finger(2, to, SDL_FINGERMOTION);
        run_frames(1);
    }
    void pointer_up(const Vec2& at, bool by_mouse) {
        if (by_mouse) mouse(at, SDL_MOUSEBUTTONUP);
        else finger(2, at, SDL_FINGERUP);
        run_frames(2);
    }

    gameplay* city = nullptr;

private:
    engine::UiBox box_of(const std::string& name) {
        engine::SceneObject* o = engine().find_object(name, true);
        if (!o || !o->get<engine::UiRect>()) {
            ADD_FAILURE() << name << " is not shown";
            return {};
        }
        return o->get<engine::UiRect>()->screen_box();
    }
};

}  // namespace city_window
