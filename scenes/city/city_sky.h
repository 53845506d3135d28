#pragma once
// The sun (a directional light) and the scene's sky material.
#include <memory>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/light.h"
#include "engine/render/sky_settings.h"

namespace scenes::city {

struct SkyObjects {
    engine::Ref<engine::Light>        sun;
    engine::Ref<engine::SkySettings> sky;
};

SkyObjects build_sky(engine::SceneObject& parent);

}  // namespace scenes::city
