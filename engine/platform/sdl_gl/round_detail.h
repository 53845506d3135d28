#pragma once
// Coarser copies of the built-in round primitives (sphere, capsule) for bodies that look small on
// screen: a lamp bulb a few pixels wide needs a dozen sides rather than the full mesh's 24 × 16.
// A copy is picked when its outline stays within a tenth of a pixel of the true circle, so the
// picture does not change while the driver sets up far fewer triangles. Cylinders keep their
// mesh: they are cheap, and thin poles would gain or lose whole pixel columns.
#include <array>
#include <memory>

#include "engine/render/mesh.h"

namespace engine::gl {

class RoundDetail {
public:
    RoundDetail();

    // The mesh to draw for `mesh`, placed with the lengths of its model axes `axis_scales`, where a
    // world unit spans `pixels_per_unit` on screen: a coarser copy for a built-in round primitive
    // that looks small enough, otherwise `mesh` itself.
    const std::shared_ptr<Mesh>& for_view(const std::shared_ptr<Mesh>& mesh, const Vec3& axis_scales, float pixels_per_unit) const;

    // Sides around the axis that keep a circle of `radius_px` within the outline error.
    static int sides_for(float radius_px);

private:
    static constexpr std::array<int, 3> kSides{8, 12, 16};   // the coarse copies; the full meshes have 24

    struct Shape {
        std::size_t vertices = 0, indices = 0;   // what the full primitive has, to know it by
        std::array<std::shared_ptr<Mesh>, kSides.size()> coarse;
        bool is(const Mesh& mesh) const { return mesh.vertices.size() == vertices && mesh.indices.size() == indices; }
    };
    const Shape* shape_of(const Mesh& mesh) const;

    Shape sphere_, capsule_;
};

}  // namespace engine::gl
