/*
 * Gives the city's parts their shared materials, keyed by name in the engine's assets. Every
 * getter goes through coloured_material, which sets up a material the first time its name is asked
 * for and afterwards returns it as it stands.
 */
#include "scenes/city/city_materials.h"

#include "engine/render/assets.h"

namespace scenes::city {

namespace {

// The remainder in C++ keeps the sign of the value, hence the second step: -1 of 4 gives -1, then
// 3, a valid index, and 5 gives 1.
int wrapped(int value, int count) { return ((value % count) + count) % count; }

}  // namespace

std::shared_ptr<engine::Material> coloured_material(const std::string& name, const engine::Vec4& colour,
                                                    const std::string& shader) {
    // Has to be asked before the next line, which makes the material if it is missing.
    const bool fresh    = !engine::assets().has_material(name);
    auto       material = engine::assets().material(name);
    // A later call with the same name but another colour or shader changes nothing, so different
    // looks need different names.
    if (fresh) {
        material->shader = shader;
        material->set_color(engine::Material::kColour, colour);
    }
    return material;
}

std::shared_ptr<engine::Material> ground_material() { return coloured_material("city_ground", {0.28f, 0.30f, 0.26f, 1}); }
std::shared_ptr<engine::Material> road_material() { return coloured_material("city_road", {0.16f, 0.16f, 0.18f, 1}); }
std::shared_ptr<engine::Material> sidewalk_material() { return coloured_material("city_sidewalk", {0.55f, 0.54f, 0.52f, 1}); }
std::shared_ptr<engine::Material> grass_material() { return coloured_material("city_grass", {0.22f, 0.48f, 0.20f, 1}); }

std::shared_ptr<engine::Material> facade_material(int style) {
    static const engine::Vec4 colours[kFacadeStyles] = {
        {0.62f, 0.58f, 0.52f, 1}, {0.38f, 0.42f, 0.50f, 1}, {0.58f, 0.36f, 0.30f, 1}, {0.70f, 0.70f, 0.72f, 1}};
    const int s = wrapped(style, kFacadeStyles);
    // The name uses the wrapped index, so styles 1 and 5 share "city_facade_1" instead of making
    // two equal materials.
    return coloured_material("city_facade_" + std::to_string(s), colours[s]);
}

std::shared_ptr<engine::Material> trunk_material() { return coloured_material("city_trunk", {0.36f, 0.25f, 0.14f, 1}); }
std::shared_ptr<engine::Material> leaves_material() { return coloured_material("city_leaves", {0.16f, 0.42f, 0.14f, 1}); }
std::shared_ptr<engine::Material> pole_material() { return coloured_material("city_lamp_pole", {0.20f, 0.21f, 0.23f, 1}); }
std::shared_ptr<engine::Material> lamp_material() { return coloured_material("city_lamp", {1.0f, 0.93f, 0.70f, 1}, "unlit"); }

std::shared_ptr<engine::Material> neon_material(int colour) {
    static const engine::Vec4 colours[kNeonColours] = {
        {1.0f, 0.15f, 0.55f, 1}, {0.10f, 0.90f, 1.0f, 1}, {0.60f, 1.0f, 0.15f, 1}, {1.0f, 0.65f, 0.10f, 1}};
    const int c = wrapped(colour, kNeonColours);
    return coloured_material("city_neon_" + std::to_string(c), colours[c], "unlit");
}

std::shared_ptr<engine::Material> sky_material() {
    // Asked before coloured_material creates the entry. The rotation is set to zero only then, so
    // fetching the sky again does not undo a turn already applied.
    const bool fresh    = !engine::assets().has_material("city_sky");
    auto       material = coloured_material("city_sky", {0.45f, 0.62f, 0.86f, 1}, "sky");
    if (fresh) material->set_float("_Rotation", 0);
    return material;
}

}  // namespace scenes::city
