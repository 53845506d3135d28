#pragma once
// Gives its scene a sky material. The first live one among the loaded scenes wins over the render
// world's default sky.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class SkySettings : public Component {
public:
    std::shared_ptr<Material> material;  // usually a "sky" shader material with "_Rotation"

    void on_enable() override;
    void on_disable() override;
};

}  // namespace engine
