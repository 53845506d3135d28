#pragma once
// The base of every collider. A collider belongs to the nearest live RigidBody on its object or
// its parents; without one it is static, and moving its object moves it. The object's scale scales
// the shape. A collider is in the world while it is enabled on an active object; which body it
// belongs to is settled at the next physics step or query.
#include <array>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_proxy.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
public:
    bool is_trigger = false;   // a trigger zone: reports overlaps, does not push
    Vec3 center{0, 0, 0};      // the shape's centre in the object's local space

    Collider();
    ~Collider() override;

    void on_enable() override;
    void on_disable() override;

    // The body this collider belongs to (as of the last physics step or query), or null.
    RigidBody*    attached_body() const { return body_; }
    PhysicsWorld* world() const { return world_; }

    // The values that shape the collider (centre included); a change rebuilds its shape.
    using ShapeParams = std::array<float, 8>;
    virtual ShapeParams shape_params() const = 0;
    // A fresh Bullet shape at this (positive) scale, centred on its own origin.
    virtual std::unique_ptr<btCollisionShape> make_shape(const Vec3& scale) const = 0;
    // True for colliders that never join a body (the ground).
    virtual bool always_static() const { return false; }

private:
    friend class PhysicsWorld;
    enum class Role { none, standalone, body_part, body_trigger };

    PhysicsWorld*                      world_ = nullptr;
    unsigned long long                 id_    = 0;    // orders pairs the same way every run
    unsigned long long                 joined_ = 0;   // when it last joined: orders a body's parts
    Role                               role_  = Role::none;
    RigidBody*                         body_  = nullptr;
    bool                               needs_rebuild_ = false;
    std::unique_ptr<btCollisionShape>  shape_;
    std::unique_ptr<btCollisionObject> own_;          // standalone and body-trigger colliders
    PhysicsProxy                       proxy_;
    ShapeParams                        applied_params_{};
    Vec3                               applied_scale_{1, 1, 1};
    bool                               applied_trigger_ = false;
    int                                applied_layer_   = 0;
    unsigned long long                 stamp_ = 0;     // placement versions when last placed
    float                              unswept_travel_ = 0;  // moves up to half the shape's least extent
    Vec3                               offset_position_{0, 0, 0};  // shape relative to its body
    Quat                               offset_rotation_{1, 0, 0, 0};
};

}  // namespace engine
