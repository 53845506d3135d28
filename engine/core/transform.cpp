/*
 * Placements in a parent and child tree, with world values worked out only when read. Setters
 * write local values and go through changed(), which marks this placement and those below as
 * stale. Reads of the world matrix or rotation call refresh(), which asks the parent first and so
 * climbs to the nearest fresh ancestor. World setters turn their input into local values using the
 * parent's world values.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"

namespace engine {

const Transform* Transform::parent_transform() const {
    SceneObject* parent = owner_.parent();
    return parent ? &parent->transform : nullptr;
}

// The version rises only for this placement's own setters. A moved ancestor makes this one stale
// without counting here.
void Transform::changed() {
    ++version_;
    mark_stale();
}

void Transform::mark_stale() {
    // Every setter must come through here, or a fresh child could sit under a changed parent.
    // Repeated changes before a read cost one check, because the first has already marked
    // everything below.
    if (stale_) return;
    stale_ = true;
    for (const auto& child : owner_.children()) child->transform.mark_stale();
}

// The same products as working the chain out on every read, so cached and fresh values agree
// to the bit.
void Transform::refresh() const {
    const Transform* parent = parent_transform();
    if (parent) {
        world_          = parent->world() * local_matrix();
        // Rotations are multiplied apart from the matrix, so scale never enters them. Normalizing
        // at each level keeps rounding from building up down a long chain.
        world_rotation_ = glm::normalize(parent->rotation() * local_rotation_);
    } else {
        world_          = local_matrix();
        world_rotation_ = local_rotation_;
    }
    stale_         = false;
    // The inverse is not computed here, since many placements never need it. Clearing the flag
    // makes inverse_world() redo it from the new matrix.
    inverse_fresh_ = false;
}

const Mat4& Transform::inverse_world() const {
    // world() has to come first: it may refresh, and that clears the flag tested next.
    const Mat4& w = world();
    if (!inverse_fresh_) {
        inverse_world_ = glm::inverse(w);
        inverse_fresh_ = true;
    }
    return inverse_world_;
}

void Transform::set_local_position(const Vec3& p) {
    local_position_ = p;
    changed();
}

void Transform::set_local_rotation(const Quat& r) {
    local_rotation_ = glm::normalize(r);
    changed();
}

void Transform::set_local_scale(const Vec3& s) {
    local_scale_ = s;
    changed();
}

// Translation times rotation times scale, written out: the rotation's columns scaled, the
// position as the last column (the full products add only zeros to these).
Mat4 Transform::local_matrix() const {
    Mat4 m = glm::mat4_cast(local_rotation_);
    m[0] *= local_scale_.x;
    m[1] *= local_scale_.y;
    m[2] *= local_scale_.z;
    m[3] = Vec4(local_position_, 1.0f);
    return m;
}

Mat4 Transform::world_matrix() const { return world(); }

// Uses only the parent's matrix, so this placement's own cache stays untouched. Under an unrotated
// parent at x = 10 with scale 2, a local x of 1 gives 10 + 2 * 1 = 12.
Vec3 Transform::position() const {
    const Transform* parent = parent_transform();
    return parent ? Vec3(parent->world() * Vec4(local_position_, 1.0f)) : local_position_;
}

Quat Transform::rotation() const {
    if (stale_) refresh();
    return world_rotation_;
}

void Transform::set_position(const Vec3& p) {
    const Transform* parent = parent_transform();
    // The reverse of position(): with that same parent, a world x of 14 becomes a local x of (14 -
    // 10) / 2 = 2.
    local_position_         = parent ? Vec3(parent->inverse_world() * Vec4(p, 1.0f)) : p;
    changed();
}

void Transform::set_rotation(const Quat& r) {
    const Transform* parent = parent_transform();
    // World rotation is parent times local, so the parent's inverse must stand on the left.
    local_rotation_         = glm::normalize(parent ? glm::inverse(parent->rotation()) * r : r);
    changed();
}

void Transform::set_position_and_rotation(const Vec3& p, const Quat& r) {
    set_position(p);
    set_rotation(r);
}

Vec3 Transform::transform_point(const Vec3& local) const { return Vec3(world() * Vec4(local, 1.0f)); }

Vec3 Transform::inverse_transform_point(const Vec3& point) const {
    return Vec3(inverse_world() * Vec4(point, 1.0f));
}

void Transform::look_at(const Vec3& world_target, const Vec3& up) {
    set_rotation(look_rotation(world_target - position(), up));
}

}  // namespace engine
