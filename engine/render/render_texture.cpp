/*
 * Clamps each side to 1..8192, so a zero or negative size becomes 1.
 */
#include "engine/render/render_texture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(std::string texture_name, int w, int h)
    : name(std::move(texture_name)), width(std::clamp(w, 1, 8192)), height(std::clamp(h, 1, 8192)) {}

}  // namespace engine
