#pragma once
// What the paint and skin components share: the stored texture of a model and writing a
// material's main texture.
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace frontend {

// The texture stored under "car_texture_" + modelIndex (default 0), or empty when the stored
// index is negative or beyond the list.
std::shared_ptr<engine::Texture> stored_texture(int modelIndex,
                                                const std::vector<std::shared_ptr<engine::Texture>>& textures);

// Sets the material's "_MainTex"; a missing material is reported, not dereferenced.
void set_main_texture(const std::shared_ptr<engine::Material>& material,
                      const std::shared_ptr<engine::Texture>& texture);

}  // namespace frontend
