#include "engine/platform/sdl_gl/round_detail.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::gl {

namespace {

constexpr float kOutlineError = 0.1f;   // pixels between a polygon's edge and its circle
constexpr int   kFullSides    = 24;     // the built-in primitives' sides

// How far, in pixels, an n-sided polygon's edge falls inside a circle of `radius_px`.
float outline_error(int sides, float radius_px) {
    return radius_px * (1 - std::cos(std::numbers::pi_v<float> / static_cast<float>(sides)));
}

}  // namespace

RoundDetail::RoundDetail() {
    const auto sphere  = Mesh::sphere();
    const auto capsule = Mesh::capsule();
    sphere_  = {sphere->vertices.size(), sphere->indices.size(), {}};
    capsule_ = {capsule->vertices.size(), capsule->indices.size(), {}};
    // Rings keep the full meshes' proportion to the sides (24 sides: 16 rings, 8 per capsule end).
    for (std::size_t i = 0; i < kSides.size(); ++i) {
        const int sides    = kSides[i];
        sphere_.coarse[i]  = Mesh::sphere(sides, sides * 2 / 3);
        capsule_.coarse[i] = Mesh::capsule(sides, sides / 3);
    }
}

int RoundDetail::sides_for(float radius_px) {
    for (int sides : kSides)
        if (outline_error(sides, radius_px) <= kOutlineError) return sides;
    return kFullSides;
}

const RoundDetail::Shape* RoundDetail::shape_of(const Mesh& mesh) const {
    if (mesh.name == "Sphere" && sphere_.is(mesh)) return &sphere_;
    if (mesh.name == "Capsule" && capsule_.is(mesh)) return &capsule_;
    return nullptr;
}

const std::shared_ptr<Mesh>& RoundDetail::for_view(const std::shared_ptr<Mesh>& mesh, const Vec3& axis_scales,
                                                   float pixels_per_unit) const {
    const Shape* shape = mesh ? shape_of(*mesh) : nullptr;
    if (!shape) return mesh;
    // Radius 0.5 before scaling; the largest axis bounds the outline from any side.
    const float radius = 0.5f * std::max({axis_scales.x, axis_scales.y, axis_scales.z}) * pixels_per_unit;
    const int   sides  = sides_for(radius);
    for (std::size_t i = 0; i < kSides.size(); ++i)
        if (kSides[i] == sides) return shape->coarse[i];
    return mesh;
}

}  // namespace engine::gl
