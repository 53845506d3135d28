/*
 * Stores textures, colours and floats in three separate maps, so one name can hold a value in
 * each. Setters replace the earlier value. Getters use find, so asking for an unset name adds no
 * entry.
 */
#include "engine/render/material.h"

namespace engine {

void Material::set_texture(const std::string& slot, std::shared_ptr<Texture> texture) {
    if (texture)
        textures_[slot] = std::move(texture);
    else
        textures_.erase(slot);
}

std::shared_ptr<Texture> Material::texture(const std::string& slot) const {
    auto it = textures_.find(slot);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::set_color(const std::string& property, const Vec4& colour) { colours_[property] = colour; }

Vec4 Material::color(const std::string& property, const Vec4& fallback) const {
    auto it = colours_.find(property);
    return it == colours_.end() ? fallback : it->second;
}

void Material::set_float(const std::string& property, float value) { floats_[property] = value; }

float Material::get_float(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

}  // namespace engine
