/*
 * Treats the active flags of the scene objects as the record of which model is on show, so no
 * separate index is kept here.
 */
#include "game/frontend/shown_model.h"

namespace frontend {

std::optional<int> shown_model_index(const std::vector<engine::Ref<engine::SceneObject>>& models) {
    for (int i = 0; i < static_cast<int>(models.size()); ++i) {
        // A model under a hidden parent does not count as shown, even if its own flag is on.
        if (models[i] && models[i]->active_in_hierarchy()) return i;
    }
    return std::nullopt;
}

std::optional<int> show_next_model(const std::vector<engine::Ref<engine::SceneObject>>& models) {
    const int count = static_cast<int>(models.size());
    int       out   = -1;
    // Checks the model's own flag, so stepping also works while the whole stage is hidden.
    for (int i = 0; i < count && out < 0; ++i)
        if (models[i] && models[i]->active_self()) out = i;
    std::optional<int> next;
    // With three models, out = 2 leads to 0, and out = -1 also starts at 0. The last step comes
    // back to out itself, so a lone model stays shown; an empty list never reaches the modulo.
    for (int step = 1; step <= count && !next; ++step) {
        const int i = (out + step) % count;
        if (models[i]) next = i;
    }
    for (int i = 0; i < count; ++i) set_shown(models[i], next && i == *next);
    return next;
}

void set_shown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->set_active(shown);
}

}  // namespace frontend
