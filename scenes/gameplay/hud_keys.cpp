/*
 * Lets keyboard actions work the HUD by clicking the same on-screen buttons that the mouse or a
 * finger would. build_action_keys matches a table of operation names against the assembly's wired
 * buttons, so those must be wired before it runs. Each frame a pressed action then clicks the
 * first of its buttons that is live, which leaves the scene's current state to decide what the key
 * does. The map key is handled apart, since it resizes the minimap and has no button.
 */
#include "scenes/gameplay/hud_keys.h"

#include "engine/platform/input.h"
#include "engine/ui/text.h"
#include "game/city/gameplay/gameplay.h"
#include "kits/minimap/minimap_renderer.h"

namespace scenes::city_play {

namespace {

// Which operations' buttons each action presses, in the order they are tried.
const std::vector<std::pair<std::string, std::vector<std::string>>>& action_operations() {
    // Order matters where two buttons of one action are live together: with both pause buttons
    // live, "pause" clicks resume.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
        {"enter_exit", {"gameplay.car_enter", "gameplay.car_exit", "CarSwapManager.OnEnterCarButtonPressed", "CarSwapManager.ExitCar"}},
        {"fly", {"gameplay.helecpter_enter", "gameplay.helecpter_exit"}},
        {"horn", {"gameplay.horn_sound"}},
        {"repair", {"gameplay.repairplayer"}},
        {"health", {"gameplay.ju_health"}},
        {"accept", {"gameplay.countiune_level", "gameplay.acpect1", "gameplay.acpect2", "gameplay.acpect3",
                    "gameplay.acpect4", "gameplay.acpect5"}},
        {"pause", {"gameplay.resume", "gameplay.pause"}},
    };
    return table;
}

}  // namespace

void ActionKeys::on_start() { label_buttons(); }

void ActionKeys::label_buttons() {
    engine::Input& in = engine::input();
    for (const Binding& b : bindings) {
        const std::string key = in.action_label(b.action);
        if (key.empty()) continue;
        for (const auto& button : b.buttons) {
            if (!button) continue;
            engine::SceneObject* label = button->object().find_child("label");
            auto*                text  = label ? label->get<engine::Text>() : nullptr;
            const std::string    tag   = " [" + key + "]";
            // The suffix test keeps a button listed under two operations of an action from getting
            // the same tag twice.
            if (text && !text->text->ends_with(tag)) text->text += tag;
        }
    }
}

// Returns null when no button of the action is both interactable and active in the hierarchy, and
// the key press then does nothing.
engine::Button* ActionKeys::target(const std::string& action) const {
    for (const Binding& b : bindings) {
        if (b.action != action) continue;
        for (const auto& button : b.buttons)
            if (button && button->interactable && button->object().active_in_hierarchy()) return button.get();
    }
    return nullptr;
}

void ActionKeys::grey_pause_during_results(const gameplay* g) {
    const bool refused = g && g->result_shown();
    // Equal values mean the button is in the wrong state: results shown (true) and interactable
    // (true) gives false. Running before the key loop, this also stops the pause key in the same
    // frame, as target() skips the greyed button.
    if (pause_button && pause_button->interactable == refused) pause_button->interactable = !refused;
}

void ActionKeys::on_update() {
    engine::Input& in = engine::input();
    const gameplay* g = gameplay::Instance.get();
    grey_pause_during_results(g);
    for (const Binding& b : bindings) {
        if (!in.action_pressed(b.action)) continue;
        // An offer met again while a mission runs is left to the mouse: the key would restart it.
        if (b.action == "accept" && g && g->in_mission && !(g->mission_passed && g->mission_passed->active_in_hierarchy()))
            continue;
        if (engine::Button* button = target(b.action)) button->click();
    }
    if (in.action_pressed("map") && minimap) {
        enlarged_ = !enlarged_;
        minimap->set_size(enlarged_ ? large_map : small_map);
    }
}

void build_action_keys(Assembly& a) {
    auto& keys = a.hud->add<ActionKeys>();
    for (const auto& [action, operations] : action_operations()) {
        ActionKeys::Binding binding{action, {}};
        // Operations form the outer loop so that buttons keep the table's order, whatever order
        // they were wired in.
        for (const std::string& op : operations)
            for (const WiredButton& wired : a.buttons)
                if (wired.operation == op && wired.button) binding.buttons.push_back(wired.button);
        keys.bindings.push_back(std::move(binding));
    }
    for (const WiredButton& wired : a.buttons)
        if (wired.operation == "gameplay.pause" && wired.button) keys.pause_button = wired.button;
    if (a.controller->minimap_render)
        keys.minimap = engine::Ref<engine::UiRect>(a.controller->minimap_render->object().get<engine::UiRect>());
}

}  // namespace scenes::city_play
