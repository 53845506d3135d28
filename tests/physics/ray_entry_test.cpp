// Exact ray entries into boxes, spheres and capsules: the cases at the edges of each shape, then
// many rays beside Bullet's own iterative test, which may only differ by its stopping distance.
#include <memory>
#include <optional>
#include <cmath>
#include <random>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/ray_entry.h"

namespace physics_tests {
namespace {

using engine::ray_entry;
using engine::RayEntry;

const btTransform kAtOrigin = btTransform::getIdentity();

TEST(RayEntry, EdgesOfEachShape) {
    const btBoxShape     box(btVector3(1, 2, 3));
    const btSphereShape  sphere(1);
    const btCapsuleShape capsule(0.5f, 2);  // upright: the straight part from y -1 to 1
    struct Case {
        const char*             what;
        const btCollisionShape& shape;
        btVector3               from, to;
        std::optional<btScalar> fraction;  // none: a miss
        btVector3               normal;
    };
    const Case cases[] = {
        {"box face", box, {-5, 0, 0}, {5, 0, 0}, 0.4f, {-1, 0, 0}},
        {"box far face", box, {0, 0, 10}, {0, 0, -10}, 0.35f, {0, 0, 1}},
        {"box top at a slant", box, {0, 4, 0}, {2, 0, 0}, 0.5f, {0, 1, 0}},
        {"box ends short", box, {-5, 0, 0}, {-1.5f, 0, 0}, std::nullopt, {}},
        {"box starts inside", box, {0, 0, 0}, {5, 0, 0}, std::nullopt, {}},
        {"box starts on a face", box, {-1, 0, 0}, {5, 0, 0}, std::nullopt, {}},
        {"box heads away", box, {-5, 0, 0}, {-9, 0, 0}, std::nullopt, {}},
        {"box parallel outside", box, {-5, 2.5f, 0}, {5, 2.5f, 0}, std::nullopt, {}},
        {"box passes a corner", box, {-5, 2.1f, 0}, {0, 5, 0}, std::nullopt, {}},
        {"sphere", sphere, {0, 0, -3}, {0, 0, 3}, 1.0f / 3, {0, 0, -1}},
        {"sphere off centre", sphere, {0.6f, 0, -2}, {0.6f, 0, 2}, (2 - 0.8f) / 4, {0.6f, 0, -0.8f}},
        {"sphere grazed past", sphere, {1.01f, 0, -2}, {1.01f, 0, 2}, std::nullopt, {}},
        {"sphere from inside", sphere, {0, 0, 0.5f}, {0, 0, 3}, std::nullopt, {}},
        {"capsule side", capsule, {-3, 0.5f, 0}, {3, 0.5f, 0}, 2.5f / 6, {-1, 0, 0}},
        {"capsule cap along its axis", capsule, {0, 4, 0}, {0, 0, 0}, 2.5f / 4, {0, 1, 0}},
        {"capsule cap's rim", capsule, {-3, 1.3f, 0}, {3, 1.3f, 0}, (3 - 0.4f) / 6, {-0.8f, 0.6f, 0}},
        {"capsule above the cap", capsule, {-3, 1.6f, 0}, {3, 1.6f, 0}, std::nullopt, {}},
        {"capsule from inside its straight part", capsule, {0.4f, 0, 0}, {0.4f, 4, 0}, std::nullopt, {}},
        {"capsule from inside a cap", capsule, {0, 1.2f, 0}, {0, 4, 0}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const auto entry = ray_entry(c.shape, kAtOrigin, c.from, c.to);
        ASSERT_EQ(entry.has_value(), c.fraction.has_value()) << c.what;
        if (!entry) continue;
        EXPECT_NEAR(entry->fraction, *c.fraction, 1e-5f) << c.what;
        EXPECT_NEAR(entry->normal.distance(c.normal), 0, 1e-5f) << c.what;
    }
}

// The shape placed at a turn and an offset: the answer follows it into the world.
TEST(RayEntry, FollowsThePlacement) {
    const btBoxShape  box(btVector3(2, 0.5f, 0.5f));
    const btTransform placed(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI), btVector3(10, 0, 0));  // long side along z
    const auto        along = ray_entry(box, placed, btVector3(10, 0, -6), btVector3(10, 0, 6));
    ASSERT_TRUE(along);
    EXPECT_NEAR(along->fraction, 4.0f / 12, 1e-5f);
    EXPECT_NEAR(along->normal.distance(btVector3(0, 0, -1)), 0, 1e-5f);
    EXPECT_FALSE(ray_entry(box, placed, btVector3(8.8f, 0, 1.5f), btVector3(8.8f, 0, 1.5f) + btVector3(0, 0, 10)));
}

// Near a box's edge Bullet's normal leans towards the neighbouring face.
bool near_an_edge(const btConvexShape& shape, const btVector3& local_point) {
    const auto* box = dynamic_cast<const btBoxShape*>(&shape);
    if (!box) return false;
    int close = 0;
    for (int axis = 0; axis < 3; ++axis) close += std::abs(local_point[axis]) > box->getHalfExtentsWithMargin()[axis] - 0.05f;
    return close > 1;
}

// Bullet's cast stops within a centimetre of the surface, so it may hit a little early, and count
// rays that pass that close; elsewhere both must agree.
TEST(RayEntry, AgreesWithBulletsIterativeTest) {
    using Make = std::unique_ptr<btConvexShape> (*)(btScalar grown);
    const std::pair<const char*, Make> shapes[] = {
        {"box", [](btScalar g) -> std::unique_ptr<btConvexShape> { return std::make_unique<btBoxShape>(btVector3(0.9f, 0.7f, 2.2f) + btVector3(g, g, g)); }},
        {"sphere", [](btScalar g) -> std::unique_ptr<btConvexShape> { return std::make_unique<btSphereShape>(0.8f + g); }},
        {"capsule y", [](btScalar g) -> std::unique_ptr<btConvexShape> { return std::make_unique<btCapsuleShape>(0.35f + g, 1.1f); }},
        {"capsule x", [](btScalar g) -> std::unique_ptr<btConvexShape> { return std::make_unique<btCapsuleShapeX>(0.5f + g, 2.0f); }},
        {"capsule z", [](btScalar g) -> std::unique_ptr<btConvexShape> { return std::make_unique<btCapsuleShapeZ>(0.3f + g, 0.6f); }},
    };
    constexpr btScalar                    kStop = 0.011f;  // Bullet's stopping distance, a little over
    std::mt19937                          random(7);
    std::uniform_real_distribution<float> spread(-1, 1);
    auto point = [&](float reach) { return btVector3(spread(random), spread(random), spread(random)) * reach; };
    for (const auto& [name, make] : shapes) {
        const auto shape = make(0), grown = make(2 * kStop);
        int        hits  = 0;
        for (int k = 0; k < 400; ++k) {
            const btQuaternion turn(spread(random), spread(random), spread(random), 1 + spread(random));
            const btTransform  placed(turn.normalized(), point(3));
            const btVector3    from = placed.getOrigin() + point(6);
            const btVector3    to   = placed.getOrigin() + point(0.8f);
            btCollisionObject  object;
            object.setCollisionShape(shape.get());
            object.setWorldTransform(placed);
            btCollisionWorld::ClosestRayResultCallback bullet(from, to);
            btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                            btTransform(btMatrix3x3::getIdentity(), to), &object, shape.get(), placed, bullet);
            const auto exact = ray_entry(*shape, placed, from, to);
            if (!exact) {
                // A ray Bullet counts all the same passes within its stopping distance.
                if (bullet.hasHit()) {
                    EXPECT_TRUE(ray_entry(*grown, placed, from, to)) << name << " ray " << k;
                }
                continue;
            }
            ++hits;
            const btScalar  length    = (to - from).length();
            const btScalar  incidence = -exact->normal.dot((to - from) / length);
            if (incidence < 0.2f) continue;  // grazing: Bullet's early stop may lie anywhere along it
            ASSERT_TRUE(bullet.hasHit()) << name << " ray " << k;
            const btScalar early = (exact->fraction - bullet.m_closestHitFraction) * length;
            EXPECT_GE(early, -1e-4f) << name << " ray " << k;
            EXPECT_LE(early * incidence, kStop) << name << " ray " << k;
            if (!near_an_edge(*shape, placed.invXform(from + (to - from) * exact->fraction))) {
                EXPECT_GT(exact->normal.dot(bullet.m_hitNormalWorld), 0.95f) << name << " ray " << k;
            }
        }
        EXPECT_GT(hits, 60) << name;  // enough of the rays reach the shape to show the agreement
    }
}

}  // namespace
}  // namespace physics_tests
