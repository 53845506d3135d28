#pragma once
// Draws a character-like mesh whose parts follow the objects below a bone root. The parts move
// as rigid pieces with those objects (an animator keys them), with no vertex blending.
#include "engine/core/ref.h"
#include "engine/render/renderer.h"

namespace engine {

class SceneObject;

class SkinnedRenderer : public Renderer {
public:
    Ref<SceneObject> bone_root;  // empty: the renderer's own object

    SceneObject& root_bone() const;
};

}  // namespace engine
