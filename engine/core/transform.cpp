#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"

namespace engine {

const Transform* Transform::parent_transform() const {
    SceneObject* parent = owner_.parent();
    return parent ? &parent->transform : nullptr;
}

void Transform::changed() {
    ++version_;
    owner_.placement_changed();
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

Mat4 Transform::local_matrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), local_position_);
    m      = m * glm::mat4_cast(local_rotation_);
    return glm::scale(m, local_scale_);
}

Mat4 Transform::world_matrix() const {
    const Transform* parent = parent_transform();
    return parent ? parent->world_matrix() * local_matrix() : local_matrix();
}

Vec3 Transform::position() const {
    const Transform* parent = parent_transform();
    return parent ? Vec3(parent->world_matrix() * Vec4(local_position_, 1.0f)) : local_position_;
}

Quat Transform::rotation() const {
    const Transform* parent = parent_transform();
    return parent ? glm::normalize(parent->rotation() * local_rotation_) : local_rotation_;
}

void Transform::set_position(const Vec3& p) {
    const Transform* parent = parent_transform();
    local_position_         = parent ? Vec3(glm::inverse(parent->world_matrix()) * Vec4(p, 1.0f)) : p;
    changed();
}

void Transform::set_rotation(const Quat& r) {
    const Transform* parent = parent_transform();
    local_rotation_         = glm::normalize(parent ? glm::inverse(parent->rotation()) * r : r);
    changed();
}

void Transform::set_position_and_rotation(const Vec3& p, const Quat& r) {
    set_position(p);
    set_rotation(r);
}

Vec3 Transform::transform_point(const Vec3& local) const { return Vec3(world_matrix() * Vec4(local, 1.0f)); }

Vec3 Transform::inverse_transform_point(const Vec3& world) const {
    return Vec3(glm::inverse(world_matrix()) * Vec4(world, 1.0f));
}

void Transform::look_at(const Vec3& world_target, const Vec3& up) {
    set_rotation(look_rotation(world_target - position(), up));
}

}  // namespace engine
