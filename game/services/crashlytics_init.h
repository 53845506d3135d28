#pragma once
// Runs its own dependency check when it starts, then has the crash reporter report uncaught
// exceptions as fatal. The continuation runs on a worker thread and touches only the SDK and the log.
#include "engine/core/component.h"

class CrashlyticsInit : public engine::Component {
public:
    void on_start() override;
};
