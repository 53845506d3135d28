#pragma once
// The physics world of an app run, on Bullet. Each fixed step of 0.02 s it settles which body
// each collider belongs to, carries placements that game code changed over to the world, steps
// Bullet once with exactly that step, writes simulated placements back, applies drag, and then
// delivers trigger and contact callbacks:
//   - a pair with a trigger on at least one side enters when the shapes first overlap and exits
//     when they stop; a pair whose side is deactivated, destroyed or disabled is dropped with no
//     exit, and enters again if it overlaps once back;
//   - two solid colliders report on_collision_enter once, when they first touch;
//   - each side's callbacks go to every component of its collider's object and, if different,
//     of its body's object, disabled components included.
// Queries see the colliders as of the last step, plus colliders that joined since.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/physics/contact.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_proxy.h"
#include "engine/physics/raycast_hit.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
struct btDbvtNode;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class CountedBroadphase;
class LeafGrid;
class RigidBody;

class PhysicsWorld : public FrameSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&)            = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Layers&       layers() { return layers_; }
    const Layers& layers() const { return layers_; }
    // Changes the layer matrix; pairs of layers that no longer collide part at the next step.
    void set_layers_collide(int a, int b, bool collide);

    Vec3 gravity() const { return gravity_; }
    void set_gravity(const Vec3& g);

    // Colliders overlapping the sphere, in the broadphase's order (the same for the same world).
    std::vector<Collider*> overlap_sphere(const Vec3& center, float radius, LayerMask mask = LayerMask::all(),
                                          QueryTriggers triggers = QueryTriggers::include);
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float max_distance = 1e6f,
                                      LayerMask mask = LayerMask::default_raycast(),
                                      QueryTriggers triggers = QueryTriggers::include);
    // The nearest hit that is not one of `caster`'s own colliders (on it or below it): a probe from
    // inside a moving thing. A body on the caster itself is passed over before any shape test.
    std::optional<RaycastHit> raycast(const SceneObject& caster, const Vec3& origin, const Vec3& direction,
                                      float max_distance, LayerMask mask = LayerMask::default_raycast(),
                                      QueryTriggers triggers = QueryTriggers::include);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycast_all(const Vec3& origin, const Vec3& direction, float max_distance = 1e6f,
                                        LayerMask mask = LayerMask::default_raycast(),
                                        QueryTriggers triggers = QueryTriggers::include);
    // Carries every placement changed by game code over to the world now, instead of at the next
    // step (for a query right after moving things).
    void sync_placements();

    void fixed_step(double dt) override;

    // Component side.
    void join(Collider& collider);
    void leave(Collider& collider);
    void join(RigidBody& body);
    void leave(RigidBody& body);

    // Counters for tests and the frame-time display.
    std::size_t live_colliders() const { return colliders_.size(); }
    std::size_t live_bodies() const { return bodies_.size(); }
    std::size_t touching_pairs() const { return pairs_.size(); }

private:
    struct Pair {
        std::uint64_t key = 0;   // the two ids, the smaller one high
        unsigned  order = 0;     // when it was noted in this step (the first note of a pair counts)
        Collider* a = nullptr;   // the side with the smaller id
        Collider* b = nullptr;
        bool      trigger = false;
        bool      touching = false;  // a point at or inside zero distance this step
        int       points   = 0;
        Vec3      impulse{0};        // on a
        Vec3      point{0};
        Vec3      normal{0, 1, 0};   // from b towards a
    };
    struct Event;

    // structure
    void settle_structure();
    RigidBody* owner_of(const Collider& collider) const;
    void set_body(Collider& collider, RigidBody* body);
    void detach(Collider& c);
    void attach(Collider& c);
    void rebuild_body(RigidBody& body);
    void remove_body_object(RigidBody& body);
    void add_object(btCollisionObject& object, const PhysicsProxy& proxy);
    void remove_object(btCollisionObject& object);
    // placements
    void poll_colliders();
    void place_standalone(Collider& c);
    void apply_body_settings(RigidBody& body);
    void teleport(RigidBody& body);
    void apply_pending_motion(RigidBody& body, double dt);
    void sweep_kinematic(RigidBody& body, const Vec3& from, const Quat& from_rotation);
    void follow_body(Collider& trigger);
    void finish_bodies(double dt);
    // pairs
    void collect_pairs();
    void note_pair(Collider* a, Collider* b, bool touching, int points, const Vec3& impulse_on_a,
                   const Vec3& point, const Vec3& normal_towards_a);
    void merge_seen();
    bool entered(std::uint64_t key) const;
    void diff_pairs();
    void deliver(const std::vector<Event>& events);
    void drop_pairs_of(const Collider& c);
    // queries
    template <class Callback>
    void ray_test(const Vec3& origin, const Vec3& end, Callback& callback);
    bool ray_grid_ready();  // counts a short ray; true when the leaf grid is filed for it

    Layers                                               layers_;
    Vec3                                                 gravity_{0, -9.81f, 0};
    std::unique_ptr<btDefaultCollisionConfiguration>     configuration_;
    std::unique_ptr<btCollisionDispatcher>               dispatcher_;
    std::unique_ptr<CountedBroadphase>                   broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback>             filter_;
    std::unique_ptr<btDiscreteDynamicsWorld>             world_;

    std::vector<Collider*>                    colliders_;   // live, in the order they joined
    std::vector<RigidBody*>                   bodies_;
    bool                                      structure_dirty_ = false;
    unsigned long long                        next_id_ = 1;
    unsigned long long                        next_join_ = 1;
    // Pairs are kept in vectors sorted by key and reused from step to step, so tracking them
    // allocates nothing once the vectors have grown.
    std::vector<Pair>                         pairs_;       // entered pairs, sorted by key
    std::vector<Pair>                         seen_;        // pairs found in this step, then sorted
    std::vector<Event>                        events_;
    std::vector<Pair>                         swept_;       // met by kinematic sweeps this step
    std::vector<const btDbvtNode*>            ray_stack_;   // reused by every ray's tree walk
    std::unique_ptr<LeafGrid>                 ray_grid_;    // the trees' leaves by ground cell, for short rays
    unsigned long long                        ray_grid_changes_ = ~0ull;  // the broadphase's count it was filed at
    unsigned long long                        short_rays_changes_ = ~0ull;  // the count short_rays_ belongs to
    long long                                 short_rays_ = 0;              // short rays since the trees changed
    long long                                 short_rays_before_ = 0;       // short rays before that change
};

// The current app run's physics world; set up by install_modules() (a use before that is a programming error).
PhysicsWorld& physics();
PhysicsWorld& physics(Engine& engine);
void install_physics(Engine& engine);

}  // namespace engine
