#include "scenes/shown_car_name.h"

#include "game/frontend/player_selection_controller.h"

namespace scenes {

void ShownCarName::on_update() {
    const auto& selection = PlayerSelectionController::Instance;
    if (!label || !selection) return;
    const int car = PlayerSelectionController::currentPlayer;
    if (car < 0 || car >= int(selection->_CarStats.size())) return;  // an unknown car keeps the last name
    label->text = selection->_CarStats[std::size_t(car)].CarName;
}

}  // namespace scenes
