#pragma once
// Garage paint choice: per car, one material and its alternative textures. Applies every car's
// stored paint at start, re-applies the shown car's paint and panel when another car comes on
// show, and stores each valid choice under "car_texture_" + car index.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

class Set_Color : public engine::Component {
public:
    struct CarTextureData {
        std::string                                  CarName;      // not used by code
        std::shared_ptr<engine::Material>              carMaterial;  // shared with the city's car
        std::vector<std::shared_ptr<engine::Texture>> carTextures;  // the paint alternatives
    };

    std::vector<CarTextureData>                   cars;
    int                                           currentCarIndex = 0;
private:
    int                                           lastCarIndex    = -1;  // car last applied by the per-frame check
public:
    std::vector<engine::Ref<engine::SceneObject>> activeplayer;    // the car models
    std::vector<engine::Ref<engine::SceneObject>> texturePanels;   // paint buttons, one panel per car

    void on_start() override;
    void on_update() override;

    void SetTextureForCurrentCar(int textureIndex);
    void InitializeSavedTextures();
    void SetCurrentCarIndex(int index);
    void ApplySavedTexture(int index);

    int last_car_index() const { return lastCarIndex; }

private:
    void show_panel_of(int carIndex);
};
