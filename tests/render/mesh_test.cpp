// Built-in primitives: their bounds, sound indices, unit normals and outward-facing triangles.
#include <gtest/gtest.h>

#include "engine/render/mesh.h"

using namespace engine;

namespace {
// A primitive with the corners of the box that its vertices must fill exactly.
struct ShapeCase {
    PrimitiveShape shape;
    Vec3           min, max;
};
// The plane is flat in Y and 10 units wide, the quad is flat in Z; the cylinder and capsule are 2
// units high, twice the cube.
const ShapeCase kShapes[] = {
    {PrimitiveShape::cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::plane, {-5, 0, -5}, {5, 0, 5}},
    {PrimitiveShape::quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    {PrimitiveShape::sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {PrimitiveShape::capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
};
// Compares by distance, not by component, so the whole error must stay under 0.0001.
bool near(const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-4f; }
}  // namespace

TEST(MeshTest, PrimitivesHaveTheirBoundsAndOutwardTriangles) {
    for (const auto& c : kShapes) {
        SCOPED_TRACE(shape_name(c.shape));
        auto mesh = Mesh::primitive(c.shape);
        EXPECT_EQ(mesh->name, shape_name(c.shape));
        EXPECT_TRUE(near(mesh->bounds().min, c.min)) << mesh->bounds().min.x << " " << mesh->bounds().min.y;
        EXPECT_TRUE(near(mesh->bounds().max, c.max));
        // The loop below indexes the vertices directly, so unsound indices have to end the test
        // here.
        ASSERT_TRUE(mesh->valid());
        ASSERT_GT(mesh->triangle_count(), 0u);

        int inward = 0;
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
            const Vertex& a = mesh->vertices[mesh->indices[i]];
            const Vertex& b = mesh->vertices[mesh->indices[i + 1]];
            const Vertex& d = mesh->vertices[mesh->indices[i + 2]];
            // The cross product points to the side from which the corners run in order; it must
            // agree with the sum of the three vertex normals. A triangle without area gives zero
            // and counts as inward too.
            const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::dot(face, a.normal + b.normal + d.normal) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
        for (const Vertex& v : mesh->vertices) ASSERT_NEAR(glm::length(v.normal), 1, 1e-4);
    }
}

// The plane and the quad are left out because they enclose nothing. For a convex shape centred on
// the origin, an outward normal cannot point back against the vertex position.
TEST(MeshTest, ClosedShapesFaceAwayFromTheirCentre) {
    for (auto shape : {PrimitiveShape::cube, PrimitiveShape::sphere, PrimitiveShape::cylinder, PrimitiveShape::capsule}) {
        SCOPED_TRACE(shape_name(shape));
        auto mesh = Mesh::primitive(shape);
        for (const Vertex& v : mesh->vertices)
            if (glm::length(v.position) > 1e-4f) {
                ASSERT_GE(glm::dot(v.normal, v.position), 0);
            }
    }
}

TEST(MeshTest, BoundsAndNormalsFollowTheVertices) {
    Mesh mesh;
    mesh.recalculate_bounds();
    EXPECT_TRUE(near(mesh.bounds().size(), {0, 0, 0}));
    // The box runs from 0 to 3 in X and 0 to 2 in Z, hence the centre (1.5, 0, 1). The edges
    // (0,0,2) and (3,0,0) have the cross product (0,6,0), hence the normal +Y.
    mesh.vertices = {{{0, 0, 0}}, {{0, 0, 2}}, {{3, 0, 0}}};
    mesh.indices  = {0, 1, 2};
    mesh.recalculate_bounds();
    mesh.recalculate_normals();
    EXPECT_TRUE(near(mesh.bounds().center(), {1.5f, 0, 1}));
    EXPECT_TRUE(near(mesh.vertices[0].normal, {0, 1, 0}));
    // Index 7 lies past the three vertices, and four indices no longer make whole triangles.
    mesh.indices.push_back(7);
    EXPECT_FALSE(mesh.valid());
}
