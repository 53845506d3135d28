#include "scenes/city/city_sky.h"

#include "scenes/city/city_materials.h"

namespace scenes::city {

SkyObjects build_sky(engine::SceneObject& parent) {
    SkyObjects           made;
    engine::SceneObject& sun = parent.add_child("Sun");
    // Low afternoon sun from the south-west: long shadows across the streets.
    sun.transform.set_local_euler({50, 30, 0});
    auto& light     = sun.add<engine::Light>();
    light.intensity = 1.1f;
    made.sun        = light;

    engine::SceneObject& sky = parent.add_child("Sky");
    auto& settings           = sky.add<engine::SkySettings>();
    settings.material        = sky_material();
    made.sky                 = settings;
    return made;
}

}  // namespace scenes::city
