// Sphere and ray queries with layer masks and the trigger option; layer names.
#include <optional>
#include <random>

#include "engine/physics/ground_collider.h"
#include "tests/physics/physics_fixture.h"

namespace physics_tests {
namespace {

std::vector<std::string> names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->object().name);
    std::sort(out.begin(), out.end());
    return out;
}

using Names = std::vector<std::string>;

struct Queries : PhysicsTest {
    int traffic = -1;
    void SetUp() override {
        traffic = world().layers().define_layer("traffic");
        box("near", Vec3(1, 0, 0));
        box("car", Vec3(-1, 0, 0)).layer = traffic;
        box("zone", Vec3(0, 0, 1), Vec3(1), true);
        box("far", Vec3(10, 0, 0));
        box("hidden", Vec3(0, 1, 0)).set_active(false);
    }
};

TEST_F(Queries, OverlapSphereHonoursMaskAndTriggerOption) {
    struct Case {
        LayerMask     mask;
        QueryTriggers triggers;
        Names         expected;
    };
    const Case cases[] = {
        {LayerMask::all(), QueryTriggers::include, {"car", "near", "zone"}},
        {LayerMask::all(), QueryTriggers::ignore, {"car", "near"}},
        {LayerMask::of({"traffic"}), QueryTriggers::include, {"car"}},
        {LayerMask::of({"Default"}), QueryTriggers::ignore, {"near"}},
        {LayerMask::none(), QueryTriggers::include, {}},
    };
    // No step has run yet: colliders that joined this frame are found all the same.
    for (const Case& c : cases) EXPECT_EQ(names(world().overlap_sphere(Vec3(0), 1.5f, c.mask, c.triggers)), c.expected);

    step();
    auto first = world().overlap_sphere(Vec3(0), 1.5f);
    EXPECT_EQ(world().overlap_sphere(Vec3(0), 1.5f), first);  // the same order for the same world
}

TEST_F(Queries, BadQueryArgumentsGiveNothing) {
    EXPECT_TRUE(world().overlap_sphere(Vec3(0), -1).empty());
    EXPECT_TRUE(logged("overlap_sphere", LogLevel::error));
    EXPECT_FALSE(world().raycast(Vec3(0, 0, -5), Vec3(0)));
    EXPECT_FALSE(world().raycast(Vec3(0, 0, -5), kForward, -1));
}

// A box whose face is 1.5 m from the centre: a sphere that reaches the face exactly finds it.
TEST_F(PhysicsTest, OverlapSphereCountsAnExactTouch) {
    box("crate", Vec3(2, 0, 0));
    step();
    const struct {
        float radius;
        bool  found;
    } rows[] = {{1.45f, false}, {1.495f, false}, {1.5f, true}, {1.505f, true}};
    for (const auto& row : rows)
        EXPECT_EQ(names(world().overlap_sphere(Vec3(0), row.radius)).size(), row.found ? 1u : 0u) << row.radius;
}

TEST_F(PhysicsTest, RaycastDistanceFollowsTheMask) {
    int traffic = world().layers().define_layer("traffic");
    box("car", Vec3(0, 0, 5)).layer = traffic;
    box("wall", Vec3(0, 0, 10));
    box("zone", Vec3(0, 0, 2), Vec3(1), true);
    box("ignored", Vec3(0, 0, 1)).layer = 2;
    struct Case {
        LayerMask     mask;
        QueryTriggers triggers;
        const char*   hit;
        float         distance;
    };
    const Case cases[] = {
        {LayerMask::default_raycast(), QueryTriggers::include, "zone", 1.5f},
        {LayerMask::default_raycast(), QueryTriggers::ignore, "car", 4.5f},
        {LayerMask::of({"Default"}), QueryTriggers::ignore, "wall", 9.5f},
        {LayerMask::all(), QueryTriggers::ignore, "ignored", 0.5f},
    };
    for (const Case& c : cases) {
        auto hit = world().raycast(Vec3(0), kForward, 100, c.mask, c.triggers);
        ASSERT_TRUE(hit) << c.hit;
        EXPECT_EQ(hit->collider->object().name, c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.hit;
        EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    }
    EXPECT_FALSE(world().raycast(Vec3(0), kForward, 9, LayerMask::of({"Default"}), QueryTriggers::ignore));

    auto all = world().raycast_all(Vec3(0), kForward, 100, LayerMask::default_raycast(), QueryTriggers::ignore);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->object().name, "car");
    EXPECT_EQ(all[1].collider->object().name, "wall");
}

// A street of still boxes with moving bodies between them (Bullet keeps the two kinds in separate
// trees): rays either way along it meet every one, nearest first, and a probe from inside a moving
// body passes over that body only.
TEST_F(PhysicsTest, RaysMeetStillAndMovingThingsAlike) {
    constexpr int kBoxes = 300;
    std::vector<RigidBody*> movers;
    for (int i = 0; i < kBoxes; ++i) {
        SceneObject& o = box("box " + std::to_string(i), Vec3(0, 0, 3.0f * float(i + 1)), Vec3(1));
        if (i % 3 == 1) movers.push_back(&body_on(o, true));
    }
    for (int frame = 0; frame < 4; ++frame) {
        for (RigidBody* b : movers) b->move_position(b->object().transform.position() + Vec3(0.2f, 0, 0) * float(frame % 2 ? -1 : 1));
        step();
    }
    const struct {
        Vec3 origin, direction;
        int  first;
    } rays[] = {{Vec3(0, 0, 0), kForward, 0}, {Vec3(0, 0, 3.0f * (kBoxes + 1)), -kForward, kBoxes - 1}};
    for (const auto& ray : rays) {
        const auto all = world().raycast_all(ray.origin, ray.direction, 3.0f * (kBoxes + 2));
        ASSERT_EQ(all.size(), std::size_t(kBoxes));
        for (std::size_t k = 1; k < all.size(); ++k) EXPECT_LT(all[k - 1].distance, all[k].distance);
        const auto nearest = world().raycast(ray.origin, ray.direction, 3.0f * (kBoxes + 2));
        ASSERT_TRUE(nearest);
        EXPECT_EQ(nearest->collider->object().name, "box " + std::to_string(ray.first));
        EXPECT_EQ(nearest->collider, all.front().collider);
    }
    SceneObject& inside = movers[10]->object();  // box 31; box 32 is still, 3 m on
    const auto   past   = world().raycast(inside, inside.transform.position(), kForward, 10);
    ASSERT_TRUE(past);
    EXPECT_EQ(past->collider->object().name, "box 32");
    EXPECT_NEAR(past->distance, 2.5f, 1e-3f);
}

// Where a ray first enters an upright box, by plain slab sums; nothing when it misses or starts inside.
std::optional<float> slab_entry(const Vec3& origin, const Vec3& direction, float reach, const Vec3& centre, const Vec3& size) {
    float enter = -1e30f, leave = 1e30f;
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = centre[axis] - size[axis] / 2 - origin[axis], hi = centre[axis] + size[axis] / 2 - origin[axis];
        if (direction[axis] == 0) {
            if (lo > 0 || hi < 0) return std::nullopt;
            continue;
        }
        float in = lo / direction[axis], out = hi / direction[axis];
        if (in > out) std::swap(in, out);
        enter = std::max(enter, in);
        leave = std::min(leave, out);
    }
    if (enter <= 0 || enter > leave || enter > reach) return std::nullopt;
    return enter;
}

// Short rays and long ones, over the ground among still boxes and moving bodies, each meet the
// nearest thing in their way; so does a ray right after a box joined, before any step.
TEST_F(PhysicsTest, RaysOfEveryLengthMeetTheNearestOfManyBoxes) {
    make("ground").add<GroundCollider>();
    std::mt19937                          random(11);
    std::uniform_real_distribution<float> spread(-1, 1);
    struct Placed {
        SceneObject* object;
        Vec3         size;
    };
    std::vector<Placed>     boxes;
    std::vector<RigidBody*> movers;
    for (int i = 0; i < 150; ++i) {
        const Vec3   size(2.5f + 2 * spread(random), 1.5f + spread(random), 2.5f + 2 * spread(random));
        SceneObject& o = box("box " + std::to_string(i), Vec3(60 * spread(random), 2 + spread(random), 60 * spread(random)), size);
        boxes.push_back({&o, size});
        if (i % 3 == 0) movers.push_back(&body_on(o, true));
    }
    step();
    for (RigidBody* b : movers) b->move_position(b->object().transform.position() + Vec3(8 * spread(random), 0, 8 * spread(random)));
    step();

    auto check = [&](const Vec3& origin, const Vec3& direction, float reach) {
        std::optional<float> nearest;
        std::string          name;
        if (direction.y < 0 && origin.y / -direction.y <= reach) nearest = origin.y / -direction.y, name = "ground";
        for (const Placed& b : boxes)
            if (auto t = slab_entry(origin, direction, reach, b.object->transform.position(), b.size); t && (!nearest || *t < *nearest))
                nearest = t, name = b.object->name;
        const auto hit = world().raycast(origin, direction, reach);
        ASSERT_EQ(hit.has_value(), nearest.has_value()) << name;
        if (!hit) return;
        EXPECT_EQ(hit->collider->object().name, name);
        EXPECT_NEAR(hit->distance, *nearest, 1e-3f) << name;
    };
    const float reaches[] = {2, 9, 30, 400};
    for (int k = 0; k < 800; ++k) {
        const Vec3 origin(70 * spread(random), 2.5f + 2 * spread(random), 70 * spread(random));
        const Vec3 direction = glm::normalize(Vec3(spread(random), 0.3f * spread(random), spread(random)));
        check(origin, direction, reaches[k % 4]);
    }
    // Away from the others: a box that joins is met at once, and one that leaves is not.
    SceneObject& late = box("late", Vec3(200, 2, 205), Vec3(1));
    boxes.push_back({&late, Vec3(1)});
    check(Vec3(200, 2, 200), kForward, 9);
    late.get<BoxCollider>()->set_enabled(false);
    boxes.pop_back();
    check(Vec3(200, 2, 200), kForward, 9);

    // A still box moved into a ray's way, and one taken out of another's.
    boxes[1].object->transform.set_position(Vec3(0, 2, -5));
    const Vec3 gone_from = boxes[2].object->transform.position();
    engine().destroy(*boxes[2].object);
    boxes.erase(boxes.begin() + 2);
    step();
    check(Vec3(0, 2, 0), -kForward, 9);
    check(gone_from - Vec3(0, 0, 6), kForward, 9);
}

// A body with several colliders: queries name the collider that was hit, not just the body.
TEST_F(PhysicsTest, QueriesNameThePartOfABodyThatWasHit) {
    SceneObject& car = make("car");
    body_on(car, true);
    SceneObject& front = car.add_child("front");
    front.transform.set_local_position(Vec3(0, 0, 2));
    front.add<BoxCollider>();
    SceneObject& back = car.add_child("back");
    back.transform.set_local_position(Vec3(0, 0, -2));
    back.add<BoxCollider>();
    step();
    auto from_front = world().raycast(Vec3(0, 0, 10), -kForward);
    ASSERT_TRUE(from_front);
    EXPECT_EQ(from_front->collider->object().name, "front");
    auto from_back = world().raycast(Vec3(0, 0, -10), kForward);
    ASSERT_TRUE(from_back);
    EXPECT_EQ(from_back->collider->object().name, "back");
    EXPECT_EQ(names(world().overlap_sphere(Vec3(0, 0, -2.5f), 0.2f)), Names{"back"});
}

TEST_F(PhysicsTest, LayerNames) {
    Layers& layers = world().layers();
    EXPECT_EQ(layers.layer_named("Ignore Raycast"), 2);
    EXPECT_EQ(layers.layer_name(4), "Water");
    EXPECT_EQ(layers.layer_named("traffic"), -1);
    int traffic = layers.define_layer("traffic");
    EXPECT_EQ(traffic, 8);
    EXPECT_EQ(layers.define_layer("traffic"), 8);
    EXPECT_FALSE(layers.set_layer_name(32, "x"));
    EXPECT_TRUE(logged("outside 0-31", LogLevel::error));
    EXPECT_EQ(LayerMask::of({"Water", "nothing"}).bits, 1u << 4);
    EXPECT_TRUE(logged("no layer is named 'nothing'", LogLevel::warning));
}

}  // namespace
}  // namespace physics_tests
