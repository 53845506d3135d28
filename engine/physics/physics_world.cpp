/*
 * Runs the game's rigid bodies and colliders on a Bullet world and reports touches, overlaps and
 * ray hits. Changes of structure set dirty flags, which settle_structure() works off before a step
 * or a query by rebuilding the Bullet objects concerned. fixed_step() brings game placements in,
 * applies queued motion, steps Bullet, writes the results back, and then compares this step's
 * pairs with the entered ones to call the components. Placement stamps tell the world's own writes
 * from moves made by game code. Queries settle the structure but do not poll placements, so an
 * ordinary move shows up in them only after the next step's sync.
 */
#include "engine/physics/physics_world.h"

// Sections: helpers and filters | set-up | structure (which body owns which collider) |
// placements (game code to world and back) | the step | pairs and callbacks | queries.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <btBulletDynamicsCommon.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/counted_broadphase.h"
#include "engine/physics/leaf_grid.h"
#include "engine/physics/ray_entry.h"
#include "engine/physics/rigid_body.h"

namespace engine {

// ---------------------------------------------------------------- helpers and filters
namespace {

// A pair enters on a point at or inside this distance; once entered, it stays while Bullet keeps
// any point for it (Bullet drops points a little beyond touching), so resting contacts never flicker.
constexpr btScalar kEnterDistance = 0;

// The user pointer is set by add_object() and rebuild_body(); an object that went through neither,
// such as the probe of overlap_sphere(), gives null, and callers must check for it.
const PhysicsProxy* proxy_of(const btCollisionObject* object) {
    return object ? static_cast<const PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

const PhysicsProxy* proxy_of(const btBroadphaseProxy* proxy) {
    return proxy ? proxy_of(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

// Puts the smaller id in the upper 32 bits, so sorting by key sorts by first id and then by
// second: ids 3 and 7 give 0x0000000300000007. note_pair() orders the ids first, which gives a
// pair the same key whichever way round Bullet reports it. Keys stay distinct as long as ids fit
// in 32 bits.
std::uint64_t pair_key(unsigned long long low, unsigned long long high) {
    return (std::uint64_t(low) << 32) | std::uint64_t(high & 0xFFFFFFFFull);
}

// Sums the placement versions from `object` up to, not including, `stop`; any change of a local
// placement on that chain changes the sum.
unsigned long long placement_stamp(const SceneObject& object, const SceneObject* stop) {
    unsigned long long stamp = 0;
    // The + 1 counts the object itself, so that gaining a parent whose version is 0 still adds to
    // the sum.
    for (const SceneObject* o = &object; o && o != stop; o = o->parent()) stamp += o->transform.version() + 1;
    return stamp;
}

// The same answer as the arrays' == (a NaN is never the same, -0 is 0), four values to a compare
// instruction: every collider is asked each step.
using FourFloats = float __attribute__((vector_size(16)));
using TwoWords   = unsigned long long __attribute__((vector_size(16)));
// same_params() loads exactly two halves of four floats; a different number of parameters would
// leave some uncompared or read past the end.
static_assert(std::tuple_size_v<Collider::ShapeParams> == 8);

bool same_params(const Collider::ShapeParams& a, const Collider::ShapeParams& b) {
    FourFloats a_low, a_high, b_low, b_high;
    std::memcpy(&a_low, a.data(), sizeof a_low);
    std::memcpy(&a_high, a.data() + 4, sizeof a_high);
    std::memcpy(&b_low, b.data(), sizeof b_low);
    std::memcpy(&b_high, b.data() + 4, sizeof b_high);
    // Each comparison gives all one bits for an equal value and zeros otherwise. Joining the
    // halves and then the two words leaves all ones only when all eight values match.
    const TwoWords equal = reinterpret_cast<TwoWords>((a_low == b_low) & (a_high == b_high));
    return (equal[0] & equal[1]) == ~0ull;
}

// Multiplies the local scales up to the root axis by axis, without regard to rotations between
// them. Taking absolute values keeps a mirrored object's shape sizes positive: (2, 1, 1) under a
// parent of (-3, 1, 1) gives (6, 1, 1).
Vec3 world_scale(const SceneObject& object) {
    Vec3 scale(1);
    for (const SceneObject* o = &object; o; o = o->parent()) scale *= glm::abs(o->transform.local_scale());
    return scale;
}

// Where a collider's shape sits in the world: its object's placement moved by the scaled centre.
btTransform shape_placement(const Collider& c, const Vec3& scale) {
    const Transform& t   = c.object().transform;
    Quat             rot = t.rotation();
    return to_bt(t.position() + rot * (c.center * scale), rot);
}

// Discrete overlap tests already catch what a step shorter than half the shape's least extent can
// reach, so kinematic moves up to that need no sweep.
float unswept_travel(const btCollisionShape& shape) {
    // Measured in the shape's own axes, so the result doesn't depend on how the collider is
    // turned. Extents of 0.4, 1.8 and 0.4 give 0.2.
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    return 0.5f * std::min({extent.x(), extent.y(), extent.z()});
}

btTransform object_placement(const SceneObject& o) { return to_bt(o.transform.position(), o.transform.rotation()); }

// The rule shared by the broadphase filter and the kinematic sweep, without the group and mask
// test, which each of them makes itself. The check that a.body is set matters: two standalone
// colliders both have a null body and must not count as parts of the same one.
bool may_meet(const PhysicsProxy& a, const PhysicsProxy& b, const Layers& layers) {
    if (!a.solid || !b.solid) return false;
    if (a.body && a.body == b.body) return false;
    return layers.layers_collide(a.layer, b.layer);
}

// Broadphase filter: groups and masks, then the layer matrix and "never with its own body".
struct LayerFilter : btOverlapFilterCallback {
    explicit LayerFilter(const Layers& l) : layers(l) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both directions must agree. Two static colliders have group 1 and mask 12, and 1 & 12 is
        // 0, so they never pair; a body of group 4 and mask 15 passes both ways against a static
        // collider.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const PhysicsProxy* a = proxy_of(p0);
        const PhysicsProxy* b = proxy_of(p1);
        return !a || !b || may_meet(*a, *b, layers);
    }
    const Layers& layers;
};

// What a query may hit: a layer in the mask, and triggers only when asked for.
bool query_accepts(const btBroadphaseProxy* proxy, LayerMask mask, QueryTriggers triggers) {
    // A body without solid colliders is refused here too, since its proxy has no collider to
    // report.
    const PhysicsProxy* p = proxy_of(proxy);
    return p && p->solid && mask.contains(p->layer) && (triggers == QueryTriggers::include || !p->trigger);
}

}  // namespace

// One callback to make, prepared by diff_pairs() and sent by deliver(). The kinds are numbered in
// sending order, exits first. The pair is a copy because pairs_ can change while callbacks run,
// and the two Refs, unlike the raw pointers inside the copy, are checked before use.
struct PhysicsWorld::Event {
    enum Kind { exit = 0, enter = 1, contact = 2 } kind;
    std::uint64_t key;
    Ref<Collider> a, b;
    Pair          pair;
    Vec3          velocity_a{0}, velocity_b{0};
};

// ---------------------------------------------------------------- set-up

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<CountedBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<LayerFilter>(layers_)),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      ray_grid_(std::make_unique<LeafGrid>()) {
    world_->setGravity(to_bt(gravity_));
    // Set before anything can join, because Bullet asks the filter at the moment a pair forms.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static colliders update their bounds when they move (place_standalone), not every step.
    world_->setForceUpdateAllAabbs(false);
    // New pairs are sought once a step, the moving tree against itself and against the still one,
    // rather than by a search of both trees for every box that moved: most of the city's bodies
    // move every step, and one walk of two trees shares what the per-box searches repeat.
    broadphase_->m_deferedcollide = true;
    // A moved box is filed a quarter of its size further along its way, so that a body moving a
    // little each step is refiled every few steps instead of every step.
    broadphase_->m_prediction = 0.25f;
}

// Colliders and bodies outlive the world here, so their Bullet objects are taken out while it
// still exists and their back pointers are cleared. Colliders go first, since detach() still needs
// the body a part belongs to.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : std::vector<Collider*>(colliders_)) {
        detach(*c);
        c->world_ = nullptr;
        c->body_  = nullptr;
    }
    for (RigidBody* b : std::vector<RigidBody*>(bodies_)) {
        remove_body_object(*b);
        b->members_.clear();
        b->world_ = nullptr;
    }
}

PhysicsWorld& physics(Engine& engine) {
    return engine.require_service<PhysicsWorld>(install_physics);
}

PhysicsWorld& physics() { return physics(Engine::current()); }

void install_physics(Engine& engine) {
    if (engine.installed_already<PhysicsWorld>()) return;
    auto world = std::make_shared<PhysicsWorld>();
    // The same object is registered as a service, for lookups, and as a system.
    engine.set_service(world);
    engine.add_system(*world);
}

void PhysicsWorld::set_layers_collide(int a, int b, bool collide) {
    layers_.set_layers_collide(a, b, collide);
    // Bullet filters pairs when they form: re-add everything so the new matrix holds at once.
    for (Collider* c : colliders_) c->needs_rebuild_ = true;
    // Settling detaches and attaches every marked collider, and detaching a part also marks its
    // body, so bodies are added again as well. This waits for the next step or query, which spares
    // repeated rebuilds when several layer pairs are set in a row.
    structure_dirty_ = true;
}

// Changing the world's gravity isn't enough: each body carries its own copy, because
// apply_body_settings() turns world gravity off for it. Bodies without a Bullet object yet pick up
// the new value in rebuild_body().
void PhysicsWorld::set_gravity(const Vec3& g) {
    gravity_ = g;
    world_->setGravity(to_bt(g));
    for (RigidBody* b : bodies_)
        if (b->bt_) apply_body_settings(*b);
}

// ---------------------------------------------------------------- structure

void PhysicsWorld::join(Collider& c) {
    // Joining only registers the collider; the next settling finds its body and builds its shape,
    // and until then the role none makes poll_colliders() skip it. An id is given once and kept
    // through later joins, while joined_ is renewed each time, so a collider that rejoins comes
    // last among its body's members.
    if (c.world_ == this) return;
    c.world_ = this;
    if (c.id_ == 0) c.id_ = next_id_++;
    c.joined_ = next_join_++;
    c.role_   = Collider::Role::none;
    set_body(c, nullptr);
    colliders_.push_back(&c);
    structure_dirty_ = true;
}

// detach() must come before set_body(), because it needs the body to take out a compound that
// still uses this shape. The pairs are dropped rather than ended, so leaving sends no exit
// callback, and no raw pointer to the collider remains in the pair lists.
void PhysicsWorld::leave(Collider& c) {
    if (c.world_ != this) return;
    detach(c);
    std::erase(colliders_, &c);
    drop_pairs_of(c);
    set_body(c, nullptr);
    c.world_         = nullptr;
    structure_dirty_ = true;
}

// Existing colliders are not searched here: settling asks owner_of() for each collider and moves
// those that now fall under this body.
void PhysicsWorld::join(RigidBody& b) {
    if (b.world_ == this) return;
    b.world_       = this;
    b.shape_dirty_ = true;
    bodies_.push_back(&b);
    structure_dirty_ = true;
}

// The members lose their body and role, and the next settling gives them to a body further up or
// makes them standalone. The loop runs over a copy because set_body() erases from members_. The
// Bullet body itself is not destroyed here, so a later join can go on with it.
void PhysicsWorld::leave(RigidBody& b) {
    if (b.world_ != this) return;
    remove_body_object(b);
    for (Collider* c : std::vector<Collider*>(b.members_)) {
        detach(*c);
        set_body(*c, nullptr);
    }
    std::erase(bodies_, &b);
    b.world_         = nullptr;
    b.shape_dirty_   = true;
    structure_dirty_ = true;
}

// Keeps each body's member list (in join order) in step with its colliders' body.
void PhysicsWorld::set_body(Collider& c, RigidBody* body) {
    // Inserts by join number, so members joined as 1, 4 and 6 take a 5 before the 6. The order
    // matters beyond looks: rebuild_body() numbers the compound's children by it.
    if (c.body_ == body) return;
    if (c.body_) std::erase(c.body_->members_, &c);
    c.body_ = body;
    if (!body) return;
    auto& members = body->members_;
    members.insert(std::upper_bound(members.begin(), members.end(), &c,
                                    [](const Collider* x, const Collider* y) { return x->joined_ < y->joined_; }),
                   &c);
}

// The nearest body at or above the collider's object, counting only bodies that have joined this
// world. That is why leave() clears a body's world_ before the next settling, which then looks
// past it.
RigidBody* PhysicsWorld::owner_of(const Collider& c) const {
    if (c.always_static()) return nullptr;
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        if (RigidBody* b = o->get<RigidBody>(); b && b->world_ == this) return b;
    return nullptr;
}

// Brings the Bullet objects in line with the scene. Colliders come first and bodies second,
// because attaching or detaching a part only marks its body, and the body's shape is then built
// once from all of its finished parts.
void PhysicsWorld::settle_structure() {
    structure_dirty_ = false;
    for (Collider* c : colliders_) {
        RigidBody*     owner = owner_of(*c);
        Collider::Role role  = !owner ? Collider::Role::standalone
                               : c->is_trigger ? Collider::Role::body_trigger
                                               : Collider::Role::body_part;
        // Untouched colliders keep their shape and Bullet object, so the cost of a change lies
        // mostly with what it affects.
        if (owner == c->body_ && role == c->role_ && !c->needs_rebuild_) continue;
        detach(*c);
        set_body(*c, owner);
        c->role_ = role;
        attach(*c);
    }
    for (RigidBody* b : bodies_)
        if (b->shape_dirty_ || !b->in_world_) rebuild_body(*b);
}

// Undoes attach() but leaves body_ set, so the caller can still tell where the collider belonged.
// The Bullet object has to leave the world before it is freed. The shape is kept until attach()
// replaces it.
void PhysicsWorld::detach(Collider& c) {
    if (c.own_) {
        remove_object(*c.own_);
        c.own_.reset();
    }
    // The body's compound still points at this shape: take the body out until it is rebuilt.
    if (c.role_ == Collider::Role::body_part && c.body_) {
        remove_body_object(*c.body_);
        c.body_->shape_dirty_ = true;
    }
    c.role_ = Collider::Role::none;
}

// Builds the collider's shape and, unless it is a solid part of a body, its own Bullet object. The
// caller must have set body_ and role_ already. The applied values stored here are what
// poll_colliders() later compares against to notice changes.
void PhysicsWorld::attach(Collider& c) {
    const SceneObject* body_object = c.body_ ? &c.body_->object() : nullptr;
    Vec3               scale       = world_scale(c.object());
    c.needs_rebuild_   = false;
    c.applied_params_  = c.shape_params();
    c.applied_trigger_ = c.is_trigger;
    c.applied_layer_   = c.object().layer;
    c.applied_scale_   = scale;
    // Stops short of the body's object, so the body's own movement doesn't look like the collider
    // moving relative to it.
    c.stamp_           = placement_stamp(c.object(), body_object);
    c.shape_           = c.make_shape(scale);
    c.unswept_travel_  = unswept_travel(*c.shape_);

    btTransform placed = shape_placement(c, scale);
    if (body_object) {
        // The collider's placement as seen from its body: with no rotation, a body at x = 10 and a
        // collider at x = 12 give an offset of 2. Scale is already worked into the shape and its
        // centre, so the offset holds only position and rotation.
        btTransform offset  = object_placement(*body_object).inverseTimes(placed);
        c.offset_position_  = from_bt(offset.getOrigin());
        c.offset_rotation_  = from_bt(offset.getRotation());
    }
    // A solid part has no Bullet object of its own; rebuild_body() puts its shape into the body's.
    if (c.role_ == Collider::Role::body_part) {
        c.body_->shape_dirty_ = true;
        return;
    }
    c.proxy_.body    = c.body_;
    c.proxy_.parts   = {&c};
    c.proxy_.layer   = c.applied_layer_;
    c.proxy_.trigger = c.is_trigger;
    c.proxy_.solid   = true;
    c.own_           = std::make_unique<btCollisionObject>();
    c.own_->setCollisionShape(c.shape_.get());
    int flags = c.is_trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (c.role_ == Collider::Role::body_trigger) {
        // It follows its body each step, so it must stay awake to keep meeting static things.
        c.own_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        c.own_->setActivationState(DISABLE_DEACTIVATION);
        // The Bullet body is ahead of the scene object when there is one. For a newly joined body
        // there is none yet, since bodies are built after colliders, and the object's placement
        // serves instead.
        placed = c.body_->bt_ ? c.body_->bt_->getWorldTransform() * to_bt(c.offset_position_, c.offset_rotation_)
                              : placed;
    } else {
        c.own_->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    }
    c.own_->setWorldTransform(placed);
    add_object(*c.own_, c.proxy_);
    // Bullet refreshes bounds each step only for active objects, and skips a pair when neither
    // side is active. Marked asleep, a still collider costs nothing per step, yet an awake body
    // still meets it.
    if (c.role_ == Collider::Role::standalone) c.own_->setActivationState(ISLAND_SLEEPING);
}

// Takes the body out of the world, gives it a shape made from its current parts and adds it again,
// which also makes Bullet pair it afresh with the current layer and group. The parts in the proxy
// stand in the same order as the compound's children, which is how a hit on child 2 finds its
// collider.
void PhysicsWorld::rebuild_body(RigidBody& b) {
    remove_body_object(b);
    std::vector<Collider*> parts;
    for (Collider* c : b.members_)
        if (c->role_ == Collider::Role::body_part) parts.push_back(c);

    b.proxy_.body    = &b;
    b.proxy_.parts   = parts;
    b.proxy_.layer   = b.object().layer;
    b.proxy_.trigger = false;
    b.proxy_.solid   = !parts.empty();
    b.applied_layer_ = b.proxy_.layer;

    // A single part that sits exactly on the body can lend its shape directly, without a compound
    // around it. The rotation test takes the absolute value of w because a quaternion and its
    // negative are the same rotation. PhysicsProxy::part() ignores the index for a single part, so
    // both forms report hits alike.
    bool centred = parts.size() == 1 && glm::length(parts[0]->offset_position_) < 1e-6f &&
                   std::abs(std::abs(parts[0]->offset_rotation_.w) - 1) < 1e-6f;
    if (centred) {
        b.own_shape_.reset();
        b.shape_ = parts[0]->shape_.get();
    } else if (parts.empty()) {
        // Lets a body without solid colliders still move and fall; its proxy is not solid, so it
        // forms no pairs.
        b.own_shape_ = std::make_unique<btEmptyShape>();
        b.shape_     = b.own_shape_.get();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, int(parts.size()));
        for (Collider* p : parts) compound->addChildShape(to_bt(p->offset_position_, p->offset_rotation_), p->shape_.get());
        b.own_shape_ = std::move(compound);
        b.shape_     = b.own_shape_.get();
    }

    if (!b.bt_) {
        // The mass of 1 is only a start, replaced by apply_body_settings() below. The velocities
        // held by the component are handed over just once, when the Bullet body is made.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.shape_);
        b.bt_ = std::make_unique<btRigidBody>(info);
        btTransform start = object_placement(b.object());
        b.bt_->setWorldTransform(start);
        b.bt_->setInterpolationWorldTransform(start);
        b.bt_->setLinearVelocity(to_bt(b.velocity_));
        b.bt_->setAngularVelocity(to_bt(b.angular_velocity_));
        // Recording the stamp now keeps the next sync from taking this first placement for a
        // teleport.
        b.stamp_ = placement_stamp(b.object(), nullptr);
    } else {
        // An existing Bullet body keeps its placement and velocities through a rebuild; only the
        // shape is exchanged.
        b.bt_->setCollisionShape(b.shape_);
    }
    b.bt_->setUserPointer(&b.proxy_);
    apply_body_settings(b);
    world_->addRigidBody(b.bt_.get(), b.proxy_.group(), b.proxy_.mask());
    b.in_world_    = true;
    b.shape_dirty_ = false;
    // Comes after the settings and the adding, since both may change the activation state. A
    // kinematic body never sleeps, so its request is dropped.
    if (b.sleep_requested_ && !b.is_kinematic) b.bt_->setActivationState(ISLAND_SLEEPING);
    b.sleep_requested_ = false;
}

// Copies the component's settings to the Bullet body and notes them for the comparison in
// sync_placements(). Needs bt_ and shape_, since the inertia comes from the shape.
void PhysicsWorld::apply_body_settings(RigidBody& b) {
    btRigidBody& bt        = *b.bt_;
    bool         kinematic = b.is_kinematic;
    // Bullet reads a mass of 0 as immovable, which is wanted only for kinematic bodies, so a
    // dynamic one gets at least 0.0001.
    float        mass      = std::max(b.mass, 1e-4f);
    btVector3    inertia(0, 0, 0);
    if (!kinematic) b.shape_->calculateLocalInertia(mass, inertia);
    bt.setMassProps(kinematic ? 0 : mass, inertia);
    int flags = bt.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    bt.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    // The state is forced because the ordinary setter refuses to leave DISABLE_DEACTIVATION;
    // without it, a body turned from kinematic to dynamic could never fall asleep.
    if (kinematic) bt.forceActivationState(DISABLE_DEACTIVATION);
    else if (bt.getActivationState() == DISABLE_DEACTIVATION) bt.forceActivationState(ACTIVE_TAG);
    // Without this flag, adding the body or changing the world's gravity would overwrite the
    // body's own value and use_gravity would have no effect.
    bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bt.setGravity(b.use_gravity ? to_bt(gravity_) : btVector3(0, 0, 0));
    Constraints c = b.constraints;
    bt.setLinearFactor(btVector3(has(c, Constraints::freeze_position_x) ? 0 : 1,
                                 has(c, Constraints::freeze_position_y) ? 0 : 1,
                                 has(c, Constraints::freeze_position_z) ? 0 : 1));
    bt.setAngularFactor(btVector3(has(c, Constraints::freeze_rotation_x) ? 0 : 1,
                                  has(c, Constraints::freeze_rotation_y) ? 0 : 1,
                                  has(c, Constraints::freeze_rotation_z) ? 0 : 1));
    bt.setDamping(0, 0);  // drag is applied by the engine's own rule after each step
    bt.updateInertiaTensor();
    b.applied_kinematic_   = kinematic;
    // The raw mass is recorded, not the raised one. Otherwise a mass of 0 would differ from its
    // recorded 0.0001 at every sync and rebuild the body each step.
    b.applied_mass_        = b.mass;
    b.applied_gravity_     = b.use_gravity;
    b.applied_constraints_ = b.constraints;
}

// Does nothing when the body is already out, so several callers may ask in turn. The Bullet body
// survives and can be added again.
void PhysicsWorld::remove_body_object(RigidBody& b) {
    if (!b.in_world_) return;
    world_->removeRigidBody(b.bt_.get());
    b.in_world_ = false;
}

// The user pointer has to be set before the object is added, because the layer filter reads the
// proxy as pairs form. Group and mask are taken at this moment only, so a later change of either
// needs the object removed and added again. The proxy must stay at the same address meanwhile.
void PhysicsWorld::add_object(btCollisionObject& object, const PhysicsProxy& proxy) {
    object.setUserPointer(const_cast<PhysicsProxy*>(&proxy));
    world_->addCollisionObject(&object, proxy.group(), proxy.mask());
}

void PhysicsWorld::remove_object(btCollisionObject& object) { world_->removeCollisionObject(&object); }

// ---------------------------------------------------------------- placements

void PhysicsWorld::poll_colliders() {
    // Looks for what game code changed since attach(). A new size, layer or trigger flag needs a
    // rebuild, whereas a standalone collider that merely moved is put in its new place at once.
    for (Collider* c : colliders_) {
        if (c->role_ == Collider::Role::none) continue;
        if (c->is_trigger != c->applied_trigger_ || c->object().layer != c->applied_layer_ ||
            !same_params(c->shape_params(), c->applied_params_)) {
            c->needs_rebuild_ = structure_dirty_ = true;
            continue;
        }
        // A standalone collider is watched up to the root, one with a body only up to that body,
        // the same chains attach() stamped.
        const SceneObject* stop = c->role_ == Collider::Role::standalone ? nullptr : &c->body_->object();
        if (placement_stamp(c->object(), stop) == c->stamp_) continue;
        if (c->role_ == Collider::Role::standalone) place_standalone(*c);
        else c->needs_rebuild_ = structure_dirty_ = true;  // moved relative to its body
    }
}

void PhysicsWorld::place_standalone(Collider& c) {
    Vec3 scale = world_scale(c.object());
    // A changed scale needs a new shape, so the move is left to the rebuild. The stamp stays old
    // here because attach() writes a new one.
    if (glm::any(glm::notEqual(scale, c.applied_scale_))) {
        c.needs_rebuild_ = structure_dirty_ = true;
        return;
    }
    c.own_->setWorldTransform(shape_placement(c, scale));
    // The step doesn't refresh the bounds of sleeping objects, so without this call the collider
    // would still be found at its old place.
    world_->updateSingleAabb(c.own_.get());
    c.stamp_ = placement_stamp(c.object(), nullptr);
}

// Game code moved the body's object, so Bullet is made to follow. Setting the interpolation
// placement as well stops Bullet from reading the jump as motion, which for a kinematic body would
// become a velocity. The body's own velocities are kept, and it wakes in case its support is gone.
void PhysicsWorld::teleport(RigidBody& b) {
    btTransform placed = object_placement(b.object());
    b.bt_->setWorldTransform(placed);
    b.bt_->setInterpolationWorldTransform(placed);
    b.bt_->activate(true);
    if (b.in_world_) world_->updateSingleAabb(b.bt_.get());
    b.stamp_ = placement_stamp(b.object(), nullptr);
    // A scale change of the body's object reshapes its colliders.
    for (Collider* c : b.members_)
        if (glm::any(glm::notEqual(world_scale(c->object()), c->applied_scale_)))
            c->needs_rebuild_ = structure_dirty_ = true;
}

// Moves the trigger but not its bounds: sync_placements() refreshes those itself, and in
// fixed_step() the world's step does so, since body triggers stay awake.
void PhysicsWorld::follow_body(Collider& c) {
    btTransform placed = c.body_->bt_->getWorldTransform() * to_bt(c.offset_position_, c.offset_rotation_);
    c.own_->setWorldTransform(placed);
}

// Makes Bullet match the scene before a step. The first settling gives new colliders and bodies
// their Bullet objects, polling may then ask for more rebuilding, and the second settling carries
// that out. Body triggers are placed last, when their bodies are final.
void PhysicsWorld::sync_placements() {
    if (structure_dirty_) settle_structure();
    poll_colliders();
    for (RigidBody* b : bodies_) {
        if (!b->bt_) continue;
        // These three need the body added anew, since Bullet sorts static and moving bodies and
        // filters pairs when an object is added. Gravity and constraints can be changed in place.
        if (b->is_kinematic != b->applied_kinematic_ || b->mass != b->applied_mass_ ||
            b->object().layer != b->applied_layer_)
            b->shape_dirty_ = structure_dirty_ = true;
        else if (b->use_gravity != b->applied_gravity_ || b->constraints != b->applied_constraints_)
            apply_body_settings(*b);
        // Stands outside the choice above, so a body that was both changed and moved gets both.
        // The world's own writes don't arrive here, because finish_bodies() stamps them.
        if (placement_stamp(b->object(), nullptr) != b->stamp_) teleport(*b);
    }
    if (structure_dirty_) settle_structure();
    for (RigidBody* b : bodies_)
        for (Collider* c : b->members_)
            if (c->role_ == Collider::Role::body_trigger) {
                follow_body(*c);
                world_->updateSingleAabb(c->own_.get());
            }
}

// Hands the moves and pushes queued since the last step to Bullet and empties the queues. A move
// sets the placement directly; a kinematic body then takes nothing more, while a dynamic one also
// receives forces, impulses and velocity changes. It must run after sync_placements(), so that a
// move starts from the current placement.
void PhysicsWorld::apply_pending_motion(RigidBody& b, double dt) {
    btRigidBody& bt = *b.bt_;
    b.moved_kinematic_ = false;
    if (b.pending_position_ || b.pending_rotation_) {
        btTransform from   = bt.getWorldTransform();
        Vec3        from_p = from_bt(from.getOrigin());
        Quat        from_r = from_bt(from.getRotation());
        // A move that gives only a position keeps the present rotation, and the other way round.
        btTransform to     = to_bt(b.pending_position_.value_or(from_p), b.pending_rotation_.value_or(from_r));
        b.pending_position_.reset();
        b.pending_rotation_.reset();
        bt.setWorldTransform(to);
        if (b.is_kinematic) {
            // Bullet derives the kinematic velocity from the previous placement.
            b.moved_kinematic_ = true;
            sweep_kinematic(b, from_p, from_r);
        } else {
            // For a dynamic body the move is a jump, not motion, so both placements are set alike.
            bt.setInterpolationWorldTransform(to);
            bt.activate(true);
        }
    }
    if (b.is_kinematic) {
        // Pushes on a kinematic body are discarded, so they can't all act at once if it later
        // turns dynamic.
        b.pending_force_ = b.pending_impulse_ = b.pending_dv_ = Vec3(0);
        b.pending_torque_ = b.pending_torque_impulse_ = b.pending_dw_ = Vec3(0);
        // The interpolation placement still holds the previous position here, so the difference
        // over dt is the speed of the move: 0.1 m in 0.02 s gives 5 m/s.
        b.step_velocity_ = b.moved_kinematic_
                               ? (from_bt(bt.getWorldTransform().getOrigin()) - from_bt(bt.getInterpolationWorldTransform().getOrigin())) / float(dt)
                               : Vec3(0);
        return;
    }
    bool pushed = b.pending_force_ != Vec3(0) || b.pending_impulse_ != Vec3(0) || b.pending_dv_ != Vec3(0) ||
                  b.pending_torque_ != Vec3(0) || b.pending_torque_impulse_ != Vec3(0) || b.pending_dw_ != Vec3(0);
    // Waking only for a real push lets resting bodies stay asleep.
    if (pushed) {
        bt.activate(true);
        // The four kinds of push differ by mass and time. On a mass of 2, a force of 100 over 0.02
        // s adds 1 m/s, an impulse of 4 adds 2 m/s at once, and a velocity change of 4 adds 4 m/s
        // whatever the mass. The torque calls below follow the same pattern.
        bt.applyCentralForce(to_bt(b.pending_force_));
        bt.applyCentralImpulse(to_bt(b.pending_impulse_));
        bt.setLinearVelocity(bt.getLinearVelocity() + to_bt(b.pending_dv_) * bt.getLinearFactor());
        bt.applyTorque(to_bt(b.pending_torque_));
        bt.applyTorqueImpulse(to_bt(b.pending_torque_impulse_));
        bt.setAngularVelocity(bt.getAngularVelocity() + to_bt(b.pending_dw_) * bt.getAngularFactor());
        b.pending_force_ = b.pending_impulse_ = b.pending_dv_ = Vec3(0);
        b.pending_torque_ = b.pending_torque_impulse_ = b.pending_dw_ = Vec3(0);
    }
    // Bullet scales pushes by the freeze factors but integrates whatever velocity was set.
    bt.setLinearVelocity(bt.getLinearVelocity() * bt.getLinearFactor());
    bt.setAngularVelocity(bt.getAngularVelocity() * bt.getAngularFactor());
    // Taken before the step, so contact callbacks report the speed at which bodies met, not the
    // speed left after the collision was solved.
    b.step_velocity_ = from_bt(bt.getLinearVelocity());
}

namespace {

// Collects every collider a swept shape passes, not only the first.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const PhysicsProxy& mover, const Layers& l) : self(mover), layers(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsProxy* other = proxy_of(proxy);
        // Repeats the tests of the broadphase filter, so a sweep finds only colliders that could
        // also have formed an ordinary pair.
        if (!other || !may_meet(self, *other, layers)) return false;
        return (self.mask() & other->group()) && (other->mask() & self.group());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        const PhysicsProxy* other = proxy_of(result.m_hitCollisionObject);
        // For a compound, Bullet passes the child's number in m_triangleIndex. Without shape
        // details the index is -1, which part() accepts when the proxy has a single collider.
        int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        if (Collider* c = other ? other->part(index) : nullptr)
            if (std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
        return 1;  // keep looking past this hit
    }
    const PhysicsProxy&    self;
    const Layers&          layers;
    std::vector<Collider*> hits;
};

}  // namespace

// Finds what a kinematic body passed through between its old and new placement, which the overlap
// test at the end of the move would miss. The results wait in swept_ until collect_pairs() adds
// them to the step's contacts.
void PhysicsWorld::sweep_kinematic(RigidBody& b, const Vec3& from, const Quat& from_rotation) {
    btTransform to     = b.bt_->getWorldTransform();
    btTransform start  = to_bt(from, from_rotation);
    float       travel = glm::length(from_bt(to.getOrigin()) - from);
    for (Collider* c : b.members_) {
        // Bullet can sweep only convex shapes, and the cast below relies on this test.
        if (!c->shape_ || !c->shape_->isConvex()) continue;
        // Travel counts the body's change of position only, so a turn on the spot isn't swept. A
        // collider with a least extent of 0.4 is swept for moves over 0.2.
        if (travel <= c->unswept_travel_) continue;
        // A trigger has its own group and trigger flag, so it must be filtered by its own proxy
        // rather than the body's.
        const PhysicsProxy& self = c->role_ == Collider::Role::body_part ? b.proxy_ : c->proxy_;
        btTransform offset = to_bt(c->offset_position_, c->offset_rotation_);
        SweepCollector hits(self, layers_);
        world_->convexSweepTest(static_cast<btConvexShape*>(c->shape_.get()), start * offset, to * offset, hits);
        for (Collider* other : hits.hits) {
            Pair p;
            p.a = c;
            p.b = other;
            p.touching = true;
            p.points   = 1;
            // The point given is where the collider ended up, not where it met the other one.
            p.point    = from_bt((to * offset).getOrigin());
            swept_.push_back(p);
        }
    }
}

// Writes the simulated placements back to the scene. Sleeping bodies and kinematic ones without a
// queued move are skipped, since their objects already stand where Bullet has them.
void PhysicsWorld::finish_bodies(double dt) {
    for (RigidBody* b : bodies_) {
        if (!b->bt_ || !b->in_world_) continue;
        btRigidBody& bt = *b->bt_;
        if (b->is_kinematic) {
            if (!b->moved_kinematic_) continue;
            b->moved_kinematic_ = false;
        } else {
            if (!bt.isActive()) continue;
            // Dividing by 1 + drag * dt slows the body without ever reversing it, however large
            // the drag: a drag of 0.5 at dt 0.02 keeps 1 / 1.01, about 99% of the speed. Negative
            // drag counts as 0.
            float linear  = 1.0f / (1.0f + std::max(b->drag, 0.0f) * float(dt));
            float angular = 1.0f / (1.0f + std::max(b->angular_drag, 0.0f) * float(dt));
            bt.setLinearVelocity(bt.getLinearVelocity() * linear);
            bt.setAngularVelocity(bt.getAngularVelocity() * angular);
        }
        const btTransform& t = bt.getWorldTransform();
        b->object().transform.set_position_and_rotation(from_bt(t.getOrigin()), from_bt(t.getRotation()));
        // Without a new stamp, the next sync would take this write for a move by game code,
        // teleport the body and wake it.
        b->stamp_ = placement_stamp(b->object(), nullptr);
    }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::fixed_step(double dt) {
    // The order carries the logic: scene placements go in before queued moves, so those start from
    // the latest state, and callbacks run last, after the transforms are written back and the
    // pairs are final. Whatever a callback changes is therefore picked up by the next step.
    sync_placements();
    for (RigidBody* b : bodies_)
        if (b->bt_ && b->in_world_) apply_pending_motion(*b, dt);
    // Queued moves may have shifted bodies since sync_placements() placed their triggers, so the
    // triggers follow once more.
    for (RigidBody* b : bodies_)
        for (Collider* c : b->members_)
            if (c->role_ == Collider::Role::body_trigger) follow_body(*c);
    // With 0 sub-steps, Bullet advances once by exactly dt instead of saving up time and
    // interpolating.
    world_->stepSimulation(btScalar(dt), 0, btScalar(dt));
    finish_bodies(dt);
    collect_pairs();
    diff_pairs();
    deliver(events_);
}

// ---------------------------------------------------------------- pairs and callbacks

void PhysicsWorld::collect_pairs() {
    // Gathers a note for every contact point Bullet holds after the step and for every swept
    // collider. The notes are raw: one pair may have several, which merge_seen() folds together.
    seen_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int             n = m->getNumContacts();
        // A manifold without points means that only the bounding boxes met.
        if (n == 0) continue;
        const PhysicsProxy* pa = proxy_of(m->getBody0());
        const PhysicsProxy* pb = proxy_of(m->getBody1());
        if (!pa || !pb) continue;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // The indices name the compound's children, so a contact on a body is credited to the
            // very collider that was touched.
            Collider* ca = pa->part(pt.m_index0);
            Collider* cb = pb->part(pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            // Bullet's normal points from the second body towards the first, so multiplied by the
            // applied impulse it gives the push on the first.
            Vec3 normal = from_bt(pt.m_normalWorldOnB);
            note_pair(ca, cb, pt.getDistance() <= kEnterDistance, 1, normal * pt.getAppliedImpulse(),
                      from_bt(pt.getPositionWorldOnB()), normal);
        }
    }
    // A sweep yields no contact points or impulse, so the note has none of either and takes
    // straight up as its normal. Adding sweeps after the contacts matters: merging keeps the first
    // note's point and normal, so real contact data wins when a pair has both.
    for (const Pair& p : swept_) note_pair(p.a, p.b, true, 0, Vec3(0), p.point, Vec3(0, 1, 0));
    swept_.clear();
}

void PhysicsWorld::note_pair(Collider* a, Collider* b, bool touching, int points, const Vec3& impulse_on_a,
                             const Vec3& point, const Vec3& normal_towards_a) {
    Vec3 impulse = impulse_on_a, normal = normal_towards_a;
    // The collider with the smaller id becomes a, and the vectors turn round with it: an upward
    // impulse noted for ids 7 and 3 is stored as a downward one on 3.
    if (a->id_ > b->id_) {
        std::swap(a, b);
        impulse = -impulse;
        normal  = -normal;
    }
    Pair& p    = seen_.emplace_back();
    p.key      = pair_key(a->id_, b->id_);
    // The place in the list, starting at 1, lets merge_seen() restore the order of noting within a
    // pair.
    p.order    = unsigned(seen_.size());
    p.a        = a;
    p.b        = b;
    p.trigger  = a->is_trigger || b->is_trigger;
    p.touching = touching;
    p.points   = points;
    p.impulse  = impulse;
    p.point    = point;
    p.normal   = normal;
}

// Sorts this step's notes by key and folds the notes of one pair into its first one.
void PhysicsWorld::merge_seen() {
    // std::sort may reorder equal elements, so the order number breaks ties and the first note
    // reliably comes first.
    std::sort(seen_.begin(), seen_.end(),
              [](const Pair& x, const Pair& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < seen_.size(); ++i) {
        if (kept > 0 && seen_[kept - 1].key == seen_[i].key) {
            Pair& p    = seen_[kept - 1];
            // One touching note is enough for the pair. Points and impulses add up, so four notes
            // of one point and impulse 2 each become one pair with 4 points and impulse 8, while
            // the position and normal stay those of the first note.
            p.touching = p.touching || seen_[i].touching;
            p.points += seen_[i].points;
            p.impulse += seen_[i].impulse;
            continue;
        }
        if (kept != i) seen_[kept] = seen_[i];
        ++kept;
    }
    seen_.resize(kept);
}

// The binary search relies on pairs_ being sorted by key, which diff_pairs() ensures and the
// erasing in drop_pairs_of() preserves.
bool PhysicsWorld::entered(std::uint64_t key) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key;
}

// Compares this step's pairs with those entered before and turns the differences into events. With
// 3, 5 and 9 entered before and 3, 7 and 9 touching now, 5 has ended, 7 is new, and 3 and 9 stay
// without an event. Afterwards pairs_ holds the pairs entered as of this step.
void PhysicsWorld::diff_pairs() {
    merge_seen();
    events_.clear();
    auto velocity_of = [](const Collider* c) {
        const RigidBody* b = c->attached_body();
        return b ? b->step_velocity_ : Vec3(0);
    };
    // Both lists are sorted by key: walk them side by side.
    std::size_t kept = 0, old = 0;
    for (std::size_t i = 0; i < seen_.size(); ++i) {
        Pair& p = seen_[i];
        while (old < pairs_.size() && pairs_[old].key < p.key) {
            const Pair& gone = pairs_[old++];
            // Only trigger pairs announce their end; a solid contact is dropped without an event.
            if (gone.trigger) events_.push_back({Event::exit, gone.key, gone.a, gone.b, gone, {}, {}});
        }
        const bool was = old < pairs_.size() && pairs_[old].key == p.key;
        if (was) ++old;
        // The pair isn't stored either, so it can still enter in a later step. A pair that had
        // already entered passes this test even when its points have drawn slightly apart.
        if (!was && !p.touching) continue;  // near but not yet touching: not entered
        if (!was) events_.push_back({p.trigger ? Event::enter : Event::contact, p.key, p.a, p.b, p, velocity_of(p.a),
                                     velocity_of(p.b)});
        if (kept != i) seen_[kept] = p;
        ++kept;
    }
    for (; old < pairs_.size(); ++old)
        if (pairs_[old].trigger) events_.push_back({Event::exit, pairs_[old].key, pairs_[old].a, pairs_[old].b, pairs_[old], {}, {}});
    seen_.resize(kept);
    // Swapping instead of copying lets both lists keep their memory from step to step.
    pairs_.swap(seen_);
    seen_.clear();
    // Exits go out before enters and enters before contacts, each group by key, so callbacks come
    // in a repeatable order.
    std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
        return x.kind != y.kind ? x.kind < y.kind : x.key < y.key;
    });
}

namespace {

// Every component of the collider's object and, if different, of its body's object.
std::vector<Ref<Component>> receivers_of(const Collider& c) {
    // Held as Refs because a callback may destroy components that are still waiting for their
    // turn.
    std::vector<Ref<Component>> out;
    for (auto& comp : c.object().components()) out.emplace_back(comp.get());
    // A body on the collider's own object is left out, or its components would be called twice.
    if (const RigidBody* b = c.attached_body(); b && &b->object() != &c.object())
        for (auto& comp : b->object().components()) out.emplace_back(comp.get());
    return out;
}

}  // namespace

// Calls both sides of each event, first a and then b. Callbacks may change anything in the scene,
// so the state is checked again before each side and after each call; the first failed check ends
// the event for both sides.
void PhysicsWorld::deliver(const std::vector<Event>& events) {
    for (const Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self  = side == 0 ? e.a.get() : e.b.get();
            Collider* other = side == 0 ? e.b.get() : e.a.get();
            // An earlier callback may have deactivated, disabled or destroyed a side.
            if (!self || !other || !self->is_live() || !other->is_live()) break;
            // An earlier callback may have made a collider leave, which drops its pairs, so a
            // stored event alone doesn't prove that the pair still exists. An ended pair is no
            // longer in pairs_, so exits can't be checked this way.
            if (e.kind != Event::exit && !entered(e.key)) break;
            Engine& engine = self->engine();
            for (const Ref<Component>& r : receivers_of(*self)) {
                Component* comp = r.get();
                if (!comp) continue;
                switch (e.kind) {
                    case Event::enter:
                        engine.guarded(comp->describe() + " on_trigger_enter", [&] { comp->on_trigger_enter(*other); });
                        break;
                    case Event::exit:
                        engine.guarded(comp->describe() + " on_trigger_exit", [&] { comp->on_trigger_exit(*other); });
                        break;
                    case Event::contact: {
                        // The stored impulse and normal are those for side a, and side b gets the
                        // opposite. The velocity is the other's relative to the receiver: if a
                        // moves at 5 towards a resting b, a is told -5 and b is told 5.
                        float   sign = side == 0 ? 1.0f : -1.0f;
                        Contact contact{*other, other->object(), other->attached_body(),
                                        side == 0 ? e.velocity_b - e.velocity_a : e.velocity_a - e.velocity_b,
                                        e.pair.impulse * sign, e.pair.point, e.pair.normal * sign, e.pair.points};
                        engine.guarded(comp->describe() + " on_collision_enter", [&] { comp->on_collision_enter(contact); });
                        break;
                    }
                }
                // Stops the remaining receivers as soon as a callback has ended either collider;
                // the check for the other side then fails as well.
                if (!self->is_live() || !other->is_live()) break;
            }
        }
    }
}

// The three lists hold plain pointers to colliders, so a leaving one must vanish from each of
// them, including sweeps not yet collected.
void PhysicsWorld::drop_pairs_of(const Collider& c) {
    auto involves = [&c](const Pair& p) { return p.a == &c || p.b == &c; };
    std::erase_if(pairs_, involves);
    std::erase_if(seen_, involves);
    std::erase_if(swept_, involves);
}

// ---------------------------------------------------------------- queries

namespace {

bool finite(const Vec3& v);

struct SphereCollector : btCollisionWorld::ContactResultCallback {
    SphereCollector(const btCollisionObject& p, LayerMask m, QueryTriggers t) : probe(p), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return query_accepts(proxy, mask, triggers); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points with a small gap, which are not overlaps.
        if (cp.getDistance() > 0) return 0;
        // The probe may be on either side of the reported pair, so the hit object and its child
        // index must be taken from the other side.
        bool                     first = w0->getCollisionObject() != &probe;
        const btCollisionObject* hit   = first ? w0->getCollisionObject() : w1->getCollisionObject();
        const PhysicsProxy*      p     = proxy_of(hit);
        if (Collider* c = p ? p->part(first ? index0 : index1) : nullptr)
            if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    const btCollisionObject& probe;
    LayerMask                mask;
    QueryTriggers            triggers;
    std::vector<Collider*>   found;
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, LayerMask m, QueryTriggers t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return query_accepts(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        // Bullet's base class keeps the object but not the child, so the index is saved here. Each
        // accepted hit is nearer than the last, so the value left at the end belongs to the
        // closest one.
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
    LayerMask     mask;
    QueryTriggers triggers;
    int           part = -1;
};

// The nearest hit that is not the caster's: a body on the caster is refused before any shape test
// (all its parts are on or below the caster), and any other collider on or below the caster is
// passed over when its hit comes in.
struct ClosestPastCaster : btCollisionWorld::ClosestRayResultCallback {
    ClosestPastCaster(const btVector3& from, const btVector3& to, LayerMask m, QueryTriggers t, const SceneObject& c)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t), caster(c) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!query_accepts(proxy, mask, triggers)) return false;
        const PhysicsProxy* p = proxy_of(proxy);
        return !p->body || &p->body->object() != &caster;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const int           index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const PhysicsProxy* p     = proxy_of(r.m_collisionObject);
        const Collider*     c     = p ? p->part(index) : nullptr;
        // Returning the distance unchanged records nothing, so the ray goes on to whatever lies
        // behind the caster's own collider.
        if (c && (&c->object() == &caster || c->object().is_descendant_of(caster))) return m_closestHitFraction;
        part = index;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
    LayerMask          mask;
    QueryTriggers      triggers;
    const SceneObject& caster;
    int                part = -1;
};

struct AllRays : btCollisionWorld::AllHitsRayResultCallback {
    AllRays(const btVector3& from, const btVector3& to, LayerMask m, QueryTriggers t)
        : AllHitsRayResultCallback(from, to), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return query_accepts(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        // One index is added for each hit the base class stores, which keeps parts lined up with
        // its arrays for raycast_all(). The base class doesn't shorten the ray, so hits further
        // away still come in.
        parts.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        return AllHitsRayResultCallback::addSingleResult(r, normal_in_world);
    }
    LayerMask        mask;
    QueryTriggers    triggers;
    std::vector<int> parts;
};

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The direction may have any length except nearly zero, which could not be normalized. Infinite or
// NaN values in any argument make the ray invalid too.
bool valid_ray(const Vec3& origin, const Vec3& direction, float max_distance) {
    if (!std::isfinite(max_distance) || max_distance <= 0) return false;
    float length = glm::length(direction);
    return std::isfinite(length) && length > 1e-8f && finite(origin);
}

}  // namespace

namespace {

// A single part without a closed form sends the whole compound to Bullet's test.
bool exact_parts_only(const btCompoundShape& compound) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (!has_exact_ray_entry(*compound.getChildShape(i))) return false;
    return true;
}

// Hands an exact entry to the callback as Bullet would: when nearer than its closest hit so far,
// with the part's index for a compound's child (-1 otherwise).
template <class Callback>
void report_entry(const std::optional<RayEntry>& entry, btCollisionObject& object, int part, Callback& callback) {
    // The comparison is strict, so of two entries at the same distance a closest-hit ray keeps the
    // first.
    if (!entry || !(entry->fraction < callback.m_closestHitFraction)) return;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart     = -1;
    info.m_triangleIndex = part;
    // Passing no shape details makes the callbacks record -1, as they do for a shape that isn't a
    // compound.
    btCollisionWorld::LocalRayResult result(&object, part >= 0 ? &info : nullptr, entry->normal, entry->fraction);
    callback.addSingleResult(result, true);
}

// One object's shape against the ray: boxes, spheres and capsules (alone or as the parts of a
// body) in closed form, anything else by Bullet's own test.
template <class Callback>
void ray_test_object(const btTransform& from, const btTransform& to, btCollisionObject& object, Callback& callback) {
    const btCollisionShape& shape  = *object.getCollisionShape();
    const btTransform&      placed = object.getWorldTransform();
    if (has_exact_ray_entry(shape)) {
        report_entry(ray_entry(shape, placed, from.getOrigin(), to.getOrigin()), object, -1, callback);
        return;
    }
    if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        if (exact_parts_only(compound)) {
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                report_entry(ray_entry(*compound.getChildShape(i), placed * compound.getChildTransform(i),
                                       from.getOrigin(), to.getOrigin()),
                             object, i, callback);
            return;
        }
    }
    btCollisionWorld::rayTestSingle(from, to, &object, &shape, placed, callback);
}

}  // namespace

// A ray through the world. Each leaf of the broadphase's trees whose box the ray meets (Bullet's
// own box test) has its object offered to the callback, which picks the ones it wants; those get
// ray_test_object(): exact for the engine's own shapes, where Bullet's cast stops up to a
// centimetre short of the surface and may count a ray that passes that close. A short ray finds
// its leaves in the leaf grid (refiled whenever the trees changed), a long one by walking the two
// trees from their roots, as Bullet does (depth first, second child first), without the
// broadphase's stack set-up and calls per leaf. Hits at the very same distance may come in a
// different order by the two ways; nothing else differs.
template <class Callback>
void PhysicsWorld::ray_test(const Vec3& origin, const Vec3& end, Callback& callback) {
    const btVector3   from = to_bt(origin);
    const btVector3   to   = to_bt(end);
    const btTransform from_placed(btMatrix3x3::getIdentity(), from);
    const btTransform to_placed(btMatrix3x3::getIdentity(), to);
    btVector3         direction = to - from;
    direction.normalize();
    btVector3 inverse;
    // A ray parallel to an axis would divide by 0, so a very large number stands in for the
    // inverse.
    for (int i = 0; i < 3; ++i)
        inverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
    unsigned int   signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
    // The direction has length 1, so this is the ray's length, and boxes beyond its end are
    // refused.
    const btScalar reach    = direction.dot(to - from);
    auto           meets    = [&](const btDbvtNode& node) {
        const btVector3 bounds[2] = {node.volume.Mins(), node.volume.Maxs()};
        btScalar        entry     = 1;
        return btRayAabb2(from, inverse, signs, bounds, entry, 0, reach);
    };
    auto offer = [&](const btDbvtNode& leaf) {
        // Nothing can be nearer than a hit at the very start. Rays that collect all hits never
        // lower this value and aren't cut short.
        if (callback.m_closestHitFraction == btScalar(0)) return;
        auto* object = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf.data)->m_clientObject);
        if (callback.needsCollision(object->getBroadphaseHandle())) ray_test_object(from_placed, to_placed, *object, callback);
    };

    btVector3 lo = from, hi = from;
    // The ray may run either way along each axis, so the box takes the smaller and larger end
    // separately.
    lo.setMin(to);
    hi.setMax(to);
    // The size test must come first, because ray_grid_ready() counts the rays it is asked about
    // and only short ones should count. A 30 m ray along x covers 3 or 4 cells and is short; a 200
    // m one covers at least 17, over the limit of 16.
    if (ray_grid_->is_small(lo, hi) && ray_grid_ready()) {
        ray_grid_->visit_near(lo, hi, [&](const btDbvtNode* leaf) {
            // A bucket can hold leaves from elsewhere, and large leaves come with every ray, so
            // each box is still tested.
            if (meets(*leaf)) offer(*leaf);
        });
        return;
    }
    if (ray_stack_.size() < 64) ray_stack_.resize(64);
    for (const btDbvt& tree : broadphase_->m_sets) {
        if (!tree.m_root) continue;
        std::size_t depth = 0;
        ray_stack_[depth++] = tree.m_root;
        while (depth > 0) {
            const btDbvtNode* node = ray_stack_[--depth];
            if (!meets(*node)) continue;
            if (node->isleaf()) {
                offer(*node);
                continue;
            }
            // Makes room for both children before either is pushed. The stack is kept between
            // rays, so growth is rare.
            if (depth + 2 > ray_stack_.size()) ray_stack_.resize(ray_stack_.size() * 2);
            ray_stack_[depth++] = node->childs[0];
            ray_stack_[depth++] = node->childs[1];
        }
    }
}

// Filing the leaves costs about what a ninth of a tree walk per leaf saves, so the grid is filed
// only for trees that enough short rays will use: as many as met the trees before they last
// changed, or as have met them since. Otherwise short rays walk the trees too.
bool PhysicsWorld::ray_grid_ready() {
    constexpr int kLeavesPerRay = 8;
    const auto    changes       = broadphase_->changes();
    if (changes != short_rays_changes_) {
        // The trees changed since the last short ray: the finished count becomes the forecast for
        // the new state and counting starts again.
        short_rays_before_  = short_rays_;
        short_rays_         = 0;
        short_rays_changes_ = changes;
    }
    ++short_rays_;
    if (ray_grid_changes_ == changes) return true;
    const long long leaves = broadphase_->m_sets[0].m_leaves + broadphase_->m_sets[1].m_leaves;
    // With 4000 leaves, the grid is filed once 500 short rays have come, either before the last
    // change or since it, because 500 * 8 reaches 4000.
    if (std::max(short_rays_before_, short_rays_) * kLeavesPerRay < leaves) return false;
    ray_grid_->rebuild(broadphase_->m_sets, 2);
    ray_grid_changes_ = changes;
    return true;
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(const Vec3& center, float radius, LayerMask mask,
                                                    QueryTriggers triggers) {
    // Written as a negated comparison so that a NaN radius is refused along with negative ones.
    if (!(radius >= 0) || !std::isfinite(radius) || !finite(center)) {
        log_error("overlap_sphere: radius and centre must be finite and the radius not negative");
        return {};
    }
    // Settling first lets a query find colliders that joined since the last step.
    if (structure_dirty_) settle_structure();
    // A radius of 0 is allowed and acts as a tiny sphere, in effect a point test.
    btSphereShape     sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));
    SphereCollector collect(probe, mask, triggers);
    world_->contactTest(&probe, collect);
    // The list is a member of the collector, so it needs an explicit move to avoid a copy.
    return std::move(collect.found);
}

// The hit a closest-hit ray found, with the collider it belongs to; none when it hit nothing of ours.
template <class Ray>
std::optional<RaycastHit> closest_hit(const Ray& ray, float max_distance) {
    if (!ray.hasHit()) return std::nullopt;
    const PhysicsProxy* p = proxy_of(ray.m_collisionObject);
    Collider*           c = p ? p->part(ray.part) : nullptr;
    if (!c) return std::nullopt;
    // The fraction runs along the whole ray, whose length is max_distance: a fraction of 0.25 on a
    // 40 m ray is 10 m.
    return RaycastHit{ray.m_closestHitFraction * max_distance, from_bt(ray.m_hitPointWorld),
                      from_bt(ray.m_hitNormalWorld), c};
}

// The nearest collider along the ray. An invalid ray gives no hit, without an error. The direction
// is normalized here, so its length has no effect on the reach.
std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                                LayerMask mask, QueryTriggers triggers) {
    if (!valid_ray(origin, direction, max_distance)) return std::nullopt;
    if (structure_dirty_) settle_structure();
    const Vec3 end = origin + glm::normalize(direction) * max_distance;
    ClosestRay ray(to_bt(origin), to_bt(end), mask, triggers);
    ray_test(origin, end, ray);
    return closest_hit(ray, max_distance);
}

// As above, but blind to the caster's own colliders and those below it, so a ray may start inside
// the object that sends it.
std::optional<RaycastHit> PhysicsWorld::raycast(const SceneObject& caster, const Vec3& origin, const Vec3& direction,
                                                float max_distance, LayerMask mask, QueryTriggers triggers) {
    if (!valid_ray(origin, direction, max_distance)) return std::nullopt;
    if (structure_dirty_) settle_structure();
    const Vec3        end = origin + glm::normalize(direction) * max_distance;
    ClosestPastCaster ray(to_bt(origin), to_bt(end), mask, triggers, caster);
    ray_test(origin, end, ray);
    return closest_hit(ray, max_distance);
}

// Every hit along the ray, nearest first, or an empty list for an invalid ray. A body made of
// several parts can appear more than once, with a different collider each time.
std::vector<RaycastHit> PhysicsWorld::raycast_all(const Vec3& origin, const Vec3& direction, float max_distance,
                                                  LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    if (!valid_ray(origin, direction, max_distance)) return hits;
    if (structure_dirty_) settle_structure();
    const Vec3 end = origin + glm::normalize(direction) * max_distance;
    AllRays    rays(to_bt(origin), to_bt(end), mask, triggers);
    ray_test(origin, end, rays);
    for (int i = 0; i < rays.m_collisionObjects.size(); ++i) {
        const PhysicsProxy* p = proxy_of(rays.m_collisionObjects[i]);
        if (Collider* c = p ? p->part(rays.parts[std::size_t(i)]) : nullptr)
            hits.push_back({rays.m_hitFractions[i] * max_distance, from_bt(rays.m_hitPointWorld[i]),
                            from_bt(rays.m_hitNormalWorld[i]), c});
    }
    // Sorting is needed because hits arrive in the order the leaves were visited, not by distance.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

}  // namespace engine
