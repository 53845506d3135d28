#pragma once
// The boot scene's hand-over: its start step loads the splash scene (build index 1).
#include "engine/core/component.h"

class SceneLoad : public engine::Component {
public:
    void on_start() override;
};
