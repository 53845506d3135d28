#pragma once
// Math helpers on GLM. World Y is up, +Z forward, +X right; Euler angles are degrees applied
// roll (Z), then pitch (X), then yaw (Y).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

Quat identity_rotation();
Quat euler(const Vec3& degrees);
Quat euler(float pitch_x, float yaw_y, float roll_z);
Vec3 euler_angles(const Quat& rotation);  // degrees, each in [0, 360)
Quat angle_axis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat look_rotation(const Vec3& forward, const Vec3& up = kUp);
float angle_between(const Vec3& a, const Vec3& b);  // degrees, 0 to 180
float angle_between(const Quat& a, const Quat& b);  // degrees, 0 to 180
Vec3 lerp(const Vec3& a, const Vec3& b, float t);   // t clamped to 0..1
Quat slerp(const Quat& a, const Quat& b, float t);  // t clamped to 0..1
float lerp(float a, float b, float t);
float clamp(float v, float lo, float hi);
float clamp01(float v);
float distance(const Vec3& a, const Vec3& b);
Vec3 move_towards(const Vec3& from, const Vec3& to, float max_step);
Vec3 closest_on_segment(const Vec3& p, const Vec3& a, const Vec3& b);  // a when the segment has no length

// Index of the point nearest to `target` among `count` points read through `point_at(i)`; the first
// of equally near points wins; -1 when there are none.
template <class PointAt>
int nearest_index(int count, const Vec3& target, PointAt&& point_at) {
    int   best      = -1;
    float best_dist = 0;
    for (int i = 0; i < count; ++i) {
        const float d = distance(point_at(i), target);
        if (best < 0 || d < best_dist) {
            best      = i;
            best_dist = d;
        }
    }
    return best;
}

}  // namespace engine
