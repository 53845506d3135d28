/*
 * Picks the bone root afresh on each call, caching nothing.
 */
#include "engine/render/skinned_renderer.h"

#include "engine/core/scene_object.h"

namespace engine {

SceneObject& SkinnedRenderer::root_bone() const { return bone_root ? *bone_root : object(); }

}  // namespace engine
