#pragma once
// Pictures the user interface draws, made in code at first use and kept by the run's assets
// under their names: the splash slides and logo, the profile's avatar faces and flags, the coin
// and chest icons, the loading spinner and the menu's backdrop. An image shows one by naming it
// (Image::picture) with a white tint.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/texture.h"

namespace scenes {

inline constexpr int kAvatarPictures = 4;
inline constexpr int kFlagPictures   = 4;
inline constexpr int kSplashSlides   = 5;
inline constexpr int kSlideWidth     = 512;  // a splash slide's picture, in pixels
inline constexpr int kSlideHeight    = 288;

// Makes every picture that the assets do not hold yet; returns them all.
std::vector<std::shared_ptr<engine::Texture>> make_ui_art();

// Holds the pictures for as long as its scene is open, so releasing unused assets while the
// scene shows (the loading screen does) keeps them.
class UiArtHolder : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Texture>> pictures;
};

// Adds a holder with every picture to the object (a scene's canvas).
void hold_ui_art(engine::SceneObject& object);

}  // namespace scenes
