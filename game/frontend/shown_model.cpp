#include "game/frontend/shown_model.h"

namespace frontend {

std::optional<int> shown_model_index(const std::vector<engine::Ref<engine::SceneObject>>& models) {
    for (int i = 0; i < static_cast<int>(models.size()); ++i) {
        if (models[i] && models[i]->active_in_hierarchy()) return i;
    }
    return std::nullopt;
}

void set_shown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->set_active(shown);
}

}  // namespace frontend
