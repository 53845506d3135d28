#pragma once
// Draws a mesh at its object's placement.
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {};

}  // namespace engine
