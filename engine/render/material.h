#pragma once
// A material: a shader name and named properties: texture slots ("_MainTex"), colours ("_Color")
// and floats ("_Rotation"). Materials are shared assets: a change shows on everything that uses
// the material, in every scene, for the rest of the run.
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
public:
    static constexpr const char* kMainTexture = "_MainTex";
    static constexpr const char* kColour      = "_Color";

    std::string name;
    std::string shader = "standard";  // "standard", "unlit", "sky"

    Material() = default;
    explicit Material(std::string material_name, std::string shader_name = "standard")
        : name(std::move(material_name)), shader(std::move(shader_name)) {}

    void                     set_texture(const std::string& slot, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> texture(const std::string& slot) const;  // empty when unset
    std::shared_ptr<Texture> main_texture() const { return texture(kMainTexture); }

    void  set_color(const std::string& property, const Vec4& colour);
    Vec4  color(const std::string& property, const Vec4& fallback = {1, 1, 1, 1}) const;
    void  set_float(const std::string& property, float value);
    float get_float(const std::string& property, float fallback = 0) const;
    bool  has_float(const std::string& property) const { return floats_.contains(property); }

    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

private:
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, Vec4>                     colours_;
    std::map<std::string, float>                    floats_;
};

}  // namespace engine
