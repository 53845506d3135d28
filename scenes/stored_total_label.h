#pragma once
// A label that shows a running total from the store ("Reward total: 300 points"), read every
// frame, so a claim's effect shows on screen as soon as the total is written.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace scenes {

class StoredTotalLabel : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    std::string               key;     // the store's key of the total; absent reads 0
    std::string               before;  // text before the number
    std::string               after;   // text after it

    void on_update() override;
};

}  // namespace scenes
