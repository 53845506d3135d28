#pragma once
// Skin choice of the on-foot character: per model, two materials and their alternative
// textures. Applies every model's stored skin at start and stores each valid choice under
// "car_texture_" + model index (the same key family as the paint of cars).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

class Set_player_texture : public engine::Component {
public:
    struct CarTextureData {
        std::string                                    playerName;   // not used by code
        std::vector<std::shared_ptr<engine::Material>> carMaterial;  // entries 0 and 1 take the skin
        std::vector<std::shared_ptr<engine::Texture>>  carTextures;  // the skin alternatives
    };

    std::vector<CarTextureData>                   cars;
    int                                           currentCarIndex = 0;
    std::vector<engine::Ref<engine::SceneObject>> activeplayer;  // the character models

    void on_start() override;
    void on_update() override;

    void SetTextureForCurrentCar(int textureIndex);
    void InitializeSavedTextures();
    void SetCurrentCarIndex(int index);
    // The "other character" choice: puts the next character model out and makes it the model
    // the next skin choice goes to, at once (not only from the next frame's check).
    void show_next_model();

private:
    static void apply_to_both_materials(const CarTextureData& model, const std::shared_ptr<engine::Texture>& texture);
};
