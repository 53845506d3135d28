/*
 * Builds and reads rotations, measures angles and moves points on top of GLM. euler() and
 * euler_angles() share one order of axes, so a change to one must be matched in the other.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat identity_rotation() { return Quat(1, 0, 0, 0); }

Quat angle_axis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat euler(float pitch_x, float yaw_y, float roll_z) {
    return angle_axis(yaw_y, kUp) * angle_axis(pitch_x, kRight) * angle_axis(roll_z, kForward);
}

Quat euler(const Vec3& degrees) { return euler(degrees.x, degrees.y, degrees.z); }

static float wrap_degrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative such as -1e-6 rounds to exactly 360 when 360 is added, which would fall
    // outside the range.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vec3 euler_angles(const Quat& q) {
    // Inverse of yaw * pitch * roll: read pitch from the rotated forward, then yaw and roll.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[c][r]: column c. forward = m[2], up = m[1], right = m[0].
    float sin_pitch = -m[2][1];
    sin_pitch       = std::clamp(sin_pitch, -1.0f, 1.0f);
    float pitch     = std::asin(sin_pitch);
    float yaw, roll;
    if (std::abs(sin_pitch) < 0.9999f) {
        yaw  = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking almost straight up or down, yaw and roll turn about the same axis and cannot be
        // told apart: yaw takes the whole turn, read from the right vector.
        yaw  = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {wrap_degrees(glm::degrees(pitch)), wrap_degrees(glm::degrees(yaw)), wrap_degrees(glm::degrees(roll))};
}

Quat look_rotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-6f) return identity_rotation();
    Vec3 z = glm::normalize(forward);
    Vec3 x = glm::cross(up, z);
    // With forward parallel to up there is no sideways direction, so world up stands in, or world
    // forward when z is itself nearly vertical.
    if (glm::length(x) < 1e-6f) x = glm::cross(std::abs(z.y) < 0.99f ? kUp : kForward, z);
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float angle_between(const Vec3& a, const Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0;
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

float angle_between(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence abs; the dot is the cosine of half the angle, hence
    // the doubling below.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }
float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

Vec3 closest_on_segment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3  ab     = b - a;
    // The squared length, which makes the quotient below a fraction of the segment: for a=(0,0,0),
    // b=(4,0,0), p=(1,3,0) it is 4/16 = 0.25, giving (1,0,0).
    const float length = glm::dot(ab, ab);
    if (length <= 0) return a;
    return a + ab * clamp01(glm::dot(p - a, ab) / length);
}

Vec3 move_towards(const Vec3& from, const Vec3& to, float max_step) {
    Vec3  d   = to - from;
    float len = glm::length(d);
    // The last step returns `to` itself, so repeated calls arrive exactly and do not overshoot.
    if (len <= max_step || len < 1e-9f) return to;
    return from + d / len * max_step;
}

}  // namespace engine
