/*
 * Supplies paint textures, skin textures, materials and tones that several parts of the game share
 * by name. Each request first looks for an existing asset under a name built from its indices and
 * creates one only if none is found, so repeated calls return the same objects. Materials start
 * with the first texture of the matching list.
 */
#include "scenes/shared_assets.h"

#include <array>

#include "engine/media/audio_mixer.h"
#include "engine/render/assets.h"

namespace scenes {

namespace {

// A texture from the run's assets, made on first use.
std::shared_ptr<engine::Texture> solid_texture(const std::string& name, const engine::Vec4& colour) {
    if (auto found = engine::assets().texture(name)) return found;
    return engine::assets().add_texture(engine::Texture::solid(name, colour));
}

// The name alone decides the match: if a clip of that name exists, the frequency and length given
// here are ignored.
std::shared_ptr<engine::AudioClip> shared_clip(const std::string& name, double frequency, double seconds) {
    if (auto found = engine::audio().clip(name)) return found;
    return engine::audio().add_clip(engine::AudioClip::tone(name, frequency, seconds));
}

constexpr std::array<engine::Vec4, 6> kPalette{{
    {0.80f, 0.10f, 0.10f, 1}, {0.10f, 0.30f, 0.85f, 1}, {0.95f, 0.80f, 0.10f, 1},
    {0.10f, 0.70f, 0.30f, 1}, {0.15f, 0.15f, 0.15f, 1}, {0.90f, 0.90f, 0.92f, 1},
}};

}  // namespace

std::shared_ptr<engine::Material> car_paint_material(int car) {
    const std::string name = "car_paint_" + std::to_string(car);
    // Must be asked before the material is fetched, since afterwards it can no longer tell a new
    // material from an existing one. An existing material keeps whatever texture it has now.
    bool fresh = !engine::assets().has_material(name);
    auto material = engine::assets().material(name);
    // Taking the front needs at least one paint per car.
    if (fresh) material->set_texture(engine::Material::kMainTexture, car_paint_textures(car).front());
    return material;
}

std::vector<std::shared_ptr<engine::Texture>> car_paint_textures(int car) {
    std::vector<std::shared_ptr<engine::Texture>> textures;
    // The modulo wraps the palette: car 5 with paint 0 takes colour 5, and paint 1 would take 6 %
    // 6 = 0. Cars six apart get equal colours but separately named textures.
    for (int paint = 0; paint < kPaintsPerCar; ++paint)
        textures.push_back(solid_texture("car_paint_" + std::to_string(car) + "_" + std::to_string(paint),
                                         kPalette[std::size_t(car + paint) % kPalette.size()]));
    return textures;
}

std::shared_ptr<engine::Material> character_skin_material(int model, int part) {
    const std::string name = "character_skin_" + std::to_string(model) + "_" + std::to_string(part);
    bool fresh = !engine::assets().has_material(name);
    auto material = engine::assets().material(name);
    // Texture names carry the model but not the part, so all parts of a model start with the same
    // texture.
    if (fresh) material->set_texture(engine::Material::kMainTexture, character_skin_textures(model).front());
    return material;
}

std::vector<std::shared_ptr<engine::Texture>> character_skin_textures(int model) {
    std::vector<std::shared_ptr<engine::Texture>> textures;
    // Each model starts two colours further on: model 1 with skin 0 takes 1 * 2 + 0 + 1 = 3.
    // Models three apart therefore repeat colours.
    for (int skin = 0; skin < kSkinsPerModel; ++skin)
        textures.push_back(solid_texture("character_skin_" + std::to_string(model) + "_" + std::to_string(skin),
                                         kPalette[std::size_t(model * 2 + skin + 1) % kPalette.size()]));
    return textures;
}

// The order matters to callers that take the first clip, as the review dialog does: they get the
// high tone.
std::vector<std::shared_ptr<engine::AudioClip>> click_clips() {
    return {shared_clip("click_high", 880, 0.08), shared_clip("click_low", 660, 0.08)};
}

std::shared_ptr<engine::AudioClip> menu_music() { return shared_clip("menu_music", 220, 8); }

}  // namespace scenes
