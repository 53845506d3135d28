/*
 * Builds the primitive shapes and recomputes bounds and normals for a mesh whose arrays have
 * changed. Each shape feeds vertices and triangles to a MeshBuilder, which settles the winding
 * from the normals, so the shape code need not care about corner order. Round shapes are profiles
 * turned around Y by lathe. finish() computes the bounds and hands the mesh over, so it comes last
 * and once per builder. Code that edits vertices directly must call recalculate_bounds itself.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Collects vertices and triangles; every triangle is turned to face along its vertices' normals,
// and triangles without area (at the poles of lathed shapes) are left out.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) : mesh_(std::make_shared<Mesh>()) { mesh_->name = std::move(name); }

    std::uint32_t vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        mesh_->vertices.push_back(Vertex{p, n, uv});
        return static_cast<std::uint32_t>(mesh_->vertices.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = mesh_->vertices;
        const Vec3  face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        // The cross product's length is twice the triangle's area. At a pole the cosine comes out
        // near 4e-8 rather than 0, so the test needs a small threshold instead of a comparison
        // with zero.
        if (glm::length(face) < 1e-9f) return;
        const Vec3 outward = v[a].normal + v[b].normal + v[c].normal;
        // On the cube's -X face the corners as given yield a cross product of (1, 0, 0) while the
        // summed normals are (-3, 0, 0). The dot product is -3, so b and c change places.
        if (glm::dot(face, outward) < 0) std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }
    // A flat four-cornered face, corners in order around it.
    void quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& n) {
        auto a = vertex(p0, n, {0, 0}), b = vertex(p1, n, {1, 0}), c = vertex(p2, n, {1, 1}), d = vertex(p3, n, {0, 1});
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // A surface of revolution around Y: profile points (radius, height) with their profile normals.
    void lathe(const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments) {
        // Rings are numbered from here, so a lathe can follow other parts in the same mesh.
        const auto first = static_cast<std::uint32_t>(mesh_->vertices.size());
        const int  rings = static_cast<int>(profile.size());
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s <= segments; ++s) {
                // The column at s = segments repeats the position of column 0 but has u = 1.
                // Without it the last strip would run its texture backwards from nearly 1 to 0.
                const float angle = 2 * kPi * s / segments;
                const float c = std::cos(angle), sn = std::sin(angle);
                vertex({profile[r].x * c, profile[r].y, profile[r].x * sn},
                       glm::normalize(Vec3{normals[r].x * c, normals[r].y, normals[r].x * sn}),
                       {static_cast<float>(s) / segments, rings > 1 ? static_cast<float>(r) / (rings - 1) : 0});
            }
        const auto row = static_cast<std::uint32_t>(segments + 1);
        for (int r = 0; r + 1 < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                // a and b lie on ring r, c and d above them on ring r + 1. With 24 segments a row
                // is 25 vertices, so the first cell is 0, 1, 25, 26.
                const std::uint32_t a = first + r * row + s, b = a + 1, c = a + row, d = c + 1;
                triangle(a, b, d);
                triangle(a, d, c);
            }
    }
    // A flat disc at height y facing up (+1) or down (-1).
    void disc(float radius, float y, float facing, int segments) {
        const Vec3 n{0, facing, 0};
        // The disc has its own rim vertices even where it meets a wall, because the normals differ
        // there and sharing them would round the edge.
        const auto centre = vertex({0, y, 0}, n, {0.5f, 0.5f});
        const auto first  = static_cast<std::uint32_t>(mesh_->vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float angle = 2 * kPi * s / segments;
            const float c = std::cos(angle), sn = std::sin(angle);
            vertex({radius * c, y, radius * sn}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
        }
        for (int s = 0; s < segments; ++s) triangle(centre, first + s, first + s + 1);
    }
    std::shared_ptr<Mesh> finish() {
        mesh_->recalculate_bounds();
        // The builder holds no mesh after this, so nothing more can be added to it.
        return std::move(mesh_);
    }

private:
    std::shared_ptr<Mesh> mesh_;
};

// Profile of a half circle of `radius` centred at height `centre_y`, from angle a0 to a1 (radians,
// 0 at the equator, +pi/2 at the top).
void arc(std::vector<Vec2>& points, std::vector<Vec2>& normals, float radius, float centre_y, float a0, float a1,
         int steps) {
    // Appends steps + 1 points, both ends included, so steps must be at least 1. Successive arcs
    // can extend one profile.
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * i / steps;
        points.push_back({radius * std::cos(a), centre_y + radius * std::sin(a)});
        normals.push_back({std::cos(a), std::sin(a)});
    }
}

}  // namespace

const char* shape_name(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::cube: return "Cube";
        case PrimitiveShape::plane: return "Plane";
        case PrimitiveShape::quad: return "Quad";
        case PrimitiveShape::sphere: return "Sphere";
        case PrimitiveShape::cylinder: return "Cylinder";
        case PrimitiveShape::capsule: return "Capsule";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Mesh";
}

void Mesh::recalculate_bounds() {
    if (vertices.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values from 5 to 7 must give
    // a minimum of 5, not 0.
    bounds_ = Bounds{vertices[0].position, vertices[0].position};
    for (auto& v : vertices) {
        bounds_.min = glm::min(bounds_.min, v.position);
        bounds_.max = glm::max(bounds_.max, v.position);
    }
}

void Mesh::recalculate_normals() {
    // An index out of range would write outside the vertices, so an invalid mesh keeps the normals
    // it has.
    if (!valid()) return;
    for (auto& v : vertices) v.normal = Vec3{0, 0, 0};
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        auto& a = vertices[indices[i]];
        auto& b = vertices[indices[i + 1]];
        auto& c = vertices[indices[i + 2]];
        // Left unnormalised so that larger triangles weigh more: one of area 2 pulls a shared
        // vertex twice as hard as one of area 1. Vertices at the same position but with different
        // indices are not joined, so edges split that way stay hard.
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += face;
        b.normal += face;
        c.normal += face;
    }
    // A vertex in no triangle, or one whose faces cancel out, has a zero sum that would normalise
    // to NaN; it points up instead.
    for (auto& v : vertices) v.normal = glm::length(v.normal) > 0 ? glm::normalize(v.normal) : Vec3{0, 1, 0};
}

// A mesh without indices passes.
bool Mesh::valid() const {
    return indices.size() % 3 == 0 &&
           std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < vertices.size(); });
}

std::shared_ptr<Mesh> Mesh::primitive(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::cube: return cube();
        case PrimitiveShape::plane: return plane();
        case PrimitiveShape::quad: return quad();
        case PrimitiveShape::sphere: return sphere();
        case PrimitiveShape::cylinder: return cylinder();
        case PrimitiveShape::capsule: return capsule();
    }
    return cube();
}

std::shared_ptr<Mesh> Mesh::cube() {
    MeshBuilder b("Cube");
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 n{0, 0, 0};
            n[axis] = sign;
            Vec3 u{0, 0, 0}, v{0, 0, 0};
            // The other two axes follow in cyclic order: for axis 1 (Y), u runs along Z and v
            // along X. Each face gets its own four vertices for flat shading, 24 in all.
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const Vec3 c = n * h;
            b.quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    return b.finish();
}

std::shared_ptr<Mesh> Mesh::plane() {
    MeshBuilder b("Plane");
    constexpr int   kCells = 10;
    constexpr float kSize  = 10;
    std::vector<std::uint32_t> grid;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            grid.push_back(b.vertex({-kSize / 2 + kSize * x / kCells, 0, -kSize / 2 + kSize * z / kCells}, {0, 1, 0},
                                    {static_cast<float>(x) / kCells, static_cast<float>(z) / kCells}));
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            // A grid row is 11 vertices wide, so the cell at x = 2, z = 1 has a = 13 and c = 24,
            // one row further on.
            const auto a = grid[z * (kCells + 1) + x], c = grid[(z + 1) * (kCells + 1) + x];
            b.triangle(a, a + 1, c + 1);
            b.triangle(a, c + 1, c);
        }
    return b.finish();
}

std::shared_ptr<Mesh> Mesh::quad() {
    MeshBuilder b("Quad");
    b.quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return b.finish();
}

std::shared_ptr<Mesh> Mesh::sphere(int segments, int rings) {
    // Three segments are the fewest that enclose a volume, and two rings the fewest that give a
    // ring between the poles.
    segments = std::max(segments, 3);
    rings    = std::max(rings, 2);
    std::vector<Vec2> profile, normals;
    arc(profile, normals, 0.5f, 0, -kPi / 2, kPi / 2, rings);
    MeshBuilder b("Sphere");
    b.lathe(profile, normals, segments);
    return b.finish();
}

std::shared_ptr<Mesh> Mesh::cylinder(int segments) {
    segments = std::max(segments, 3);
    MeshBuilder b("Cylinder");
    // Both profile points share one outward normal, which shades the wall as straight.
    b.lathe({{0.5f, -1}, {0.5f, 1}}, {{1, 0}, {1, 0}}, segments);
    b.disc(0.5f, 1, 1, segments);
    b.disc(0.5f, -1, -1, segments);
    return b.finish();
}

std::shared_ptr<Mesh> Mesh::capsule(int segments, int cap_rings) {
    segments  = std::max(segments, 3);
    cap_rings = std::max(cap_rings, 1);
    std::vector<Vec2> profile, normals;
    // The arcs end and begin at radius 0.5, at heights -0.5 and 0.5, both with a horizontal
    // normal. lathe joins those two rings as the straight wall, and the poles land at -1 and 1.
    arc(profile, normals, 0.5f, -0.5f, -kPi / 2, 0, cap_rings);
    arc(profile, normals, 0.5f, 0.5f, 0, kPi / 2, cap_rings);
    MeshBuilder b("Capsule");
    b.lathe(profile, normals, segments);
    return b.finish();
}

}  // namespace engine
