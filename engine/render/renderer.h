#pragma once
// What a drawn object has: a mesh, its materials (one per sub-mesh; the first serves all when
// there is one) and whether it casts shadows. A renderer is listed for drawing while it is
// enabled on an active object.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Renderer : public Component {
public:
    std::shared_ptr<Mesh>                  mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool                                   cast_shadows = true;

    void on_enable() override;
    void on_disable() override;

    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
    // The mesh's bounds placed in the world (an axis-aligned box around the turned corners).
    Bounds world_bounds() const;

private:
    friend class RenderWorld;
    std::size_t listed_at_ = static_cast<std::size_t>(-1);  // its slot in the render world's list
};

}  // namespace engine
