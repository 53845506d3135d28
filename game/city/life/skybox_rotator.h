#pragma once
// Turns the sky: the sky material's "_Rotation" follows game time, so the turn does not drift
// with the frame rate.
#include "engine/core/component.h"

class SkyboxRotator : public engine::Component {
public:
    float rotationSpeed = 1;  // growth of the rotation value per second of game time

    void on_update() override;
};
