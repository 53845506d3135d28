#pragma once
// Triangle meshes: vertices with position, normal and uv, 32-bit indices (three per triangle) and
// the bounds of the positions. Triangles wind so that cross(b - a, c - a) points out of the front
// face. The built-in primitives are centred on the origin:
//   cube      1 × 1 × 1
//   plane     10 × 10 on XZ at y = 0, facing up
//   quad      1 × 1 on XY at z = 0, facing -Z (towards a camera looking along +Z)
//   sphere    radius 0.5
//   cylinder  radius 0.5, height 2, with caps
//   capsule   radius 0.5, height 2 including the rounded ends
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Vertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0, 0};
};

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

enum class PrimitiveShape { cube, plane, quad, sphere, cylinder, capsule };
const char* shape_name(PrimitiveShape shape);

class Mesh {
public:
    std::string                name;
    std::vector<Vertex>        vertices;
    std::vector<std::uint32_t> indices;

    const Bounds& bounds() const { return bounds_; }
    void          recalculate_bounds();
    // Smooth normals from the triangles (for loaded meshes that carry none).
    void          recalculate_normals();
    std::size_t   triangle_count() const { return indices.size() / 3; }
    // Indices in range and a whole number of triangles.
    bool          valid() const;

    static std::shared_ptr<Mesh> primitive(PrimitiveShape shape);
    static std::shared_ptr<Mesh> cube();
    static std::shared_ptr<Mesh> plane();
    static std::shared_ptr<Mesh> quad();
    static std::shared_ptr<Mesh> sphere(int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> cylinder(int segments = 24);
    static std::shared_ptr<Mesh> capsule(int segments = 24, int cap_rings = 8);

private:
    Bounds bounds_;
};

}  // namespace engine
