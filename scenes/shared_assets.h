#pragma once
// Assets that the menu and the city share by name for the whole run: the paint material of each
// of the player's cars and the two skin materials of each on-foot character model. The garage
// writes their "_MainTex"; the city's cars and body draw with the same materials, so a choice made
// in the menu shows in the city.
#include <memory>
#include <string>
#include <vector>

#include "engine/media/audio_clip.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace scenes {

inline constexpr int kPlayerCars       = 4;  // the player's cars, in the car selection's order
inline constexpr int kPaintsPerCar     = 3;
inline constexpr int kCharacterModels  = 2;  // on-foot character models
inline constexpr int kSkinsPerModel    = 3;
inline constexpr int kSkinMaterials    = 2;  // per model; both take the chosen skin

// Paint of car `car` (0..kPlayerCars-1): "car_paint_<car>", starting on paint 0.
std::shared_ptr<engine::Material> car_paint_material(int car);
// The paint alternatives of a car, made once per run.
std::vector<std::shared_ptr<engine::Texture>> car_paint_textures(int car);
// Skin material `part` (0 or 1) of character model `model`: "character_skin_<model>_<part>".
std::shared_ptr<engine::Material> character_skin_material(int model, int part);
std::vector<std::shared_ptr<engine::Texture>> character_skin_textures(int model);

// Generated clips shared by the scenes: a few button clicks and background music.
std::vector<std::shared_ptr<engine::AudioClip>> click_clips();
std::shared_ptr<engine::AudioClip>              menu_music();

}  // namespace scenes
