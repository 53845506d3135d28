#pragma once
// Runs its own dependency check when it starts and sends "Game_Started" straight to the SDK.
// The continuation runs on a worker thread and touches only the SDK and the log.
#include "engine/core/component.h"

class analyics_int_inliz : public engine::Component {
public:
    void on_start() override;
};
