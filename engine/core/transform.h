#pragma once
// An object's placement: local position, rotation and scale relative to its parent's placement.
// The world matrix and rotation are cached: a change marks the placement and everything below it
// as stale, and the next read works them out again from the nearest fresh parent down.
#include "engine/core/math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(const Vec3& p);
    void set_local_rotation(const Quat& r);
    void set_local_scale(const Vec3& s);
    void set_local_euler(const Vec3& degrees) { set_local_rotation(euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 euler_angles() const { return engine::euler_angles(rotation()); }
    void set_position(const Vec3& p);
    void set_rotation(const Quat& r);
    void set_euler(const Vec3& degrees) { set_rotation(euler(degrees)); }
    void set_position_and_rotation(const Vec3& p, const Quat& r);

    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 forward() const { return rotation() * kForward; }

    Mat4 local_matrix() const;
    Mat4 world_matrix() const;
    Vec3 transform_point(const Vec3& local) const;
    Vec3 inverse_transform_point(const Vec3& world) const;
    Vec3 transform_direction(const Vec3& local) const { return rotation() * local; }

    void translate(const Vec3& world_delta) { set_position(position() + world_delta); }
    void rotate(const Vec3& degrees) { set_local_rotation(local_rotation_ * euler(degrees)); }
    void look_at(const Vec3& world_target, const Vec3& up = kUp);

    // Counts every change, so that dependants (physics, drawing) can tell when to resync.
    unsigned long long version() const { return version_; }
    SceneObject& owner() const { return owner_; }

    // The object moved to another parent: the cached world placements below it are stale.
    void parent_changed() { mark_stale(); }

private:
    const Transform* parent_transform() const;
    void changed();
    void mark_stale();
    void refresh() const;
    const Mat4& world() const {
        if (stale_) refresh();
        return world_;
    }
    // The inverse of world(), worked out once per fresh world matrix (children placed in world
    // terms all divide by their parent's).
    const Mat4& inverse_world() const;

    SceneObject&       owner_;
    Vec3               local_position_{0, 0, 0};
    Quat               local_rotation_{1, 0, 0, 0};
    Vec3               local_scale_{1, 1, 1};
    unsigned long long version_ = 0;
    // Stale implies every placement below is stale too, so marking stops at a stale one.
    mutable bool       stale_ = true;
    mutable Mat4       world_{1.0f};
    mutable Quat       world_rotation_{1, 0, 0, 0};
    mutable bool       inverse_fresh_ = false;
    mutable Mat4       inverse_world_{1.0f};
};

}  // namespace engine
