#pragma once
// The city's few shared materials, by name from the run's assets, so that every building of a
// style, every road and every tree draws with one material.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace scenes::city {

inline constexpr int kFacadeStyles = 4;
inline constexpr int kNeonColours  = 4;

// The named material with this colour (and shader), made on first use.
std::shared_ptr<engine::Material> coloured_material(const std::string& name, const engine::Vec4& colour,
                                                    const std::string& shader = "standard");

std::shared_ptr<engine::Material> ground_material();
std::shared_ptr<engine::Material> road_material();
std::shared_ptr<engine::Material> sidewalk_material();
std::shared_ptr<engine::Material> grass_material();
std::shared_ptr<engine::Material> facade_material(int style);   // style taken modulo kFacadeStyles
std::shared_ptr<engine::Material> trunk_material();
std::shared_ptr<engine::Material> leaves_material();
std::shared_ptr<engine::Material> pole_material();
std::shared_ptr<engine::Material> lamp_material();
std::shared_ptr<engine::Material> neon_material(int colour);    // colour taken modulo kNeonColours
// The sky: a "sky" shader material with the float "_Rotation" (degrees) that the sky turner sets.
std::shared_ptr<engine::Material> sky_material();

}  // namespace scenes::city
