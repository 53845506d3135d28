#pragma once
// Keys for the on-screen actions: each bound action ("enter_exit", "horn", "repair", "fly",
// "accept", "pause", "health") clicks the first of its buttons that is shown and interactable,
// exactly as a press on it would, so a key does what the button does and nothing where the
// button is hidden. The buttons' labels show their key ("Get in [E]"). The "map" action toggles
// a larger minimap. While a mission runs, "accept" only continues from the passed panel: an
// offer met again on the way is left to the mouse. The pause button is greyed while a mission's
// result panel shows, since the city refuses a pause then: neither it nor its key seems to work.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "scenes/gameplay/gameplay_assembly.h"

namespace scenes::city_play {

class ActionKeys : public engine::Component {
public:
    struct Binding {
        std::string                              action;
        std::vector<engine::Ref<engine::Button>> buttons;  // tried in order
    };
    std::vector<Binding>        bindings;
    engine::Ref<engine::UiRect> minimap;   // the map image the "map" action enlarges
    engine::Ref<engine::Button> pause_button;  // greyed while a result panel shows
    engine::Vec2                small_map{220, 220};
    engine::Vec2                large_map{480, 480};

    void on_start() override;
    void on_update() override;

    // The button an action would click now, or null.
    engine::Button* target(const std::string& action) const;
    bool            map_enlarged() const { return enlarged_; }

private:
    void label_buttons();
    void grey_pause_during_results(const gameplay* g);
    bool enlarged_ = false;
};

// Call last: it finds the buttons by their objects on the HUD.
void build_action_keys(Assembly& a);

}  // namespace scenes::city_play
