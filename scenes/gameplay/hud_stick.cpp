#include "scenes/gameplay/hud_stick.h"

#include <algorithm>

#include "engine/platform/input.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/city/gameplay/gameplay.h"

namespace scenes::city_play {

namespace {


bool inside(const engine::UiBox& box, const engine::Vec2& p) {
    return p.x >= box.min.x && p.y >= box.min.y && p.x <= box.max().x && p.y <= box.max().y;
}

}  // namespace

void MoveStick::let_go() {
    pointer_ = kNone;
    push_    = {0, 0};
    push_to(true, true);
    if (knob) knob->anchored_position = {0, 0};
}

// The push goes to what the stick works now; the other is left alone.
void MoveStick::push_to(bool walking, bool flying) {
    if (walking && rig) rig->set_stick(push_);
    if (flying && flight) flight->flight_stick = push_;
}

void MoveStick::on_update() {
    const gameplay* g       = gameplay::Instance.get();
    const bool      walking = g && shown(g->jutps) && shown(g->Gangster) && !shown(g->cutsceneobject);
    const bool      flying  = g && !walking && shown(g->helecopter_exit);  // its leave button stands while it is flown
    const bool      works   = (walking && rig) || (flying && flight);
    if (base && base->object().active_self() != works) base->object().set_active(works);
    // Boarding or leaving the helicopter lets go: a push held on foot must not fly it, nor the reverse.
    if (flying != flew_) {
        flew_ = flying;
        let_go();
    }
    if (!works || !base) {
        if (held() || push_ != engine::Vec2(0, 0)) let_go();
        return;
    }
    const auto samples = engine::input().pointer_samples();
    // The base's place on the screen is asked for only when a press could take the stick or one holds it.
    if (!held() && std::none_of(samples.begin(), samples.end(), [](const auto& s) { return s.pressed; })) return;
    const engine::UiBox box = base->screen_box();
    if (!held())
        for (const auto& s : samples)
            if (s.pressed && inside(box, s.position)) pointer_ = s.id;
    if (!held()) return;
    const auto it = std::find_if(samples.begin(), samples.end(), [&](const auto& s) { return s.id == pointer_; });
    if (it == samples.end() || !it->held || it->released) return let_go();
    // Screen pixels to canvas units by the base's own drawn size.
    const float        scale  = base->size().x > 0 ? box.size.x / base->size().x : 1;
    const engine::Vec2 middle = box.min + box.size * 0.5f;
    engine::Vec2       pull   = (it->position - middle) / std::max(1e-3f, scale * reach);
    if (glm::length(pull) > 1) pull = glm::normalize(pull);
    push_ = pull;
    push_to(walking, flying);
    if (knob) knob->anchored_position = push_ * reach;
}

void build_move_stick(Assembly& a) {
    gameplay&    g     = *a.controller;
    SceneObject& stick = panel(a, "move_stick", *a.hud, {-470, -190}, {170, 170}, {1, 1, 1, 0.18f});
    SceneObject& knob  = panel(a, "knob", stick, {0, 0}, {70, 70}, {1, 1, 1, 0.45f});
    knob.get<engine::Image>()->raycast_target = false;
    auto& ui = a.hud->add<MoveStick>();
    ui.base  = engine::Ref<engine::UiRect>(*stick.get<engine::UiRect>());
    ui.knob  = engine::Ref<engine::UiRect>(*knob.get<engine::UiRect>());
    if (g.jutps) ui.rig = engine::Ref<kits::character::OnFootRig>(g.jutps->get<kits::character::OnFootRig>());
    if (g.helicopter_model)
        ui.flight = engine::Ref<kits::helicopter::FlightController>(g.helicopter_model->get<kits::helicopter::FlightController>());
    a.require("MoveStick", "rig", ui.rig);
    a.require("MoveStick", "flight", ui.flight);
}

}  // namespace scenes::city_play
