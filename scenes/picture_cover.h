#pragma once
// Keeps a picture's rect covering its parent at the picture's own shape: on a screen taller or
// wider than the picture, the picture is cropped at two edges instead of being squeezed, so a
// slide painted for 16:9 keeps its round sun on a phone held upright.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace scenes {

class PictureCover : public engine::Component {
public:
    float aspect = 16.0f / 9.0f;  // the picture's width over its height

    void on_update() override;
};

// The smallest size of the given aspect that covers `area` (both sides at least the area's).
engine::Vec2 covering_size(engine::Vec2 area, float aspect);

}  // namespace scenes
