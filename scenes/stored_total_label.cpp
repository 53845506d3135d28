/*
 * Rebuilds the label's text from the stored integer, skipping an unset label or key.
 */
#include "scenes/stored_total_label.h"

#include "engine/store/preferences.h"

namespace scenes {

void StoredTotalLabel::on_update() {
    if (!label || key.empty()) return;
    label->text = before + std::to_string(engine::prefs().get_int(key)) + after;
}

}  // namespace scenes
