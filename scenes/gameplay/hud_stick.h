#pragma once
// The on-screen movement stick, as on a phone: a touch (or the mouse) pressed on its base and
// dragged pushes the on-foot body, up the screen forwards and sideways aside, by how far the
// knob is pulled from the base's middle (full push at `reach`, pulled hard it also runs). Flying
// the helicopter it is the flight stick: up flies forwards, aside turns. It is shown only while
// the body walks (the on-foot rig active and no cut-scene) or the helicopter is flown, so the
// driving controls own that corner while driving.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_rect.h"
#include "kits/character/on_foot_rig.h"
#include "kits/helicopter/flight_controller.h"
#include "scenes/gameplay/gameplay_assembly.h"

namespace scenes::city_play {

class MoveStick : public engine::Component {
public:
    engine::Ref<kits::character::OnFootRig>        rig;
    engine::Ref<kits::helicopter::FlightController> flight;  // the flyable helicopter's
    engine::Ref<engine::UiRect>             base;
    engine::Ref<engine::UiRect>             knob;
    float                                   reach = 60;  // canvas units from the middle for a full push

    void on_update() override;
    void on_disable() override { let_go(); }

    bool         held() const { return pointer_ != kNone; }
    engine::Vec2 push() const { return push_; }

private:
    static constexpr int kNone = -2;  // -1 is the mouse
    void let_go();
    void push_to(bool walking, bool flying);

    int          pointer_ = kNone;
    engine::Vec2 push_{0, 0};
    bool         flew_ = false;  // the stick flew the helicopter last frame
};

// Call after the HUD and the on-foot body are built.
void build_move_stick(Assembly& a);

}  // namespace scenes::city_play
