#pragma once
// A light. The drawing model has one kind, the directional light (the sun): it shines along its
// object's +Z with a colour and an intensity.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class LightKind { directional };

class Light : public Component {
public:
    LightKind kind      = LightKind::directional;
    Vec3      colour    {1, 0.96f, 0.9f};
    float     intensity = 1;
    bool      cast_shadows = true;

    void on_enable() override;
    void on_disable() override;

    Vec3 direction() const;  // where the light travels, in the world
};

}  // namespace engine
