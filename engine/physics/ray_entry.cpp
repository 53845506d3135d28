#include "engine/physics/ray_entry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <btBulletCollisionCommon.h>

namespace engine {

namespace {

// A ray in the shape's own frame: start and the whole way to the end.
struct LocalRay {
    btVector3 start;
    btVector3 way;
};

LocalRay local_ray(const btTransform& placed, const btVector3& from, const btVector3& to) {
    const btVector3 start = placed.invXform(from);
    return {start, placed.invXform(to) - start};
}

// The earlier root of a t² + b t + c = 0 when the ray starts outside (c > 0) and heads in (b < 0);
// the root is formed so that it keeps its precision when c is small.
std::optional<btScalar> earlier_root(btScalar a, btScalar b, btScalar c) {
    if (!(c > 0) || !(b < 0) || !(a > 0)) return std::nullopt;
    const btScalar discriminant = b * b - 4 * a * c;
    if (discriminant < 0) return std::nullopt;
    const btScalar q = btScalar(0.5) * (-b + std::sqrt(discriminant));
    return c / q;
}

// Slabs: the ray is inside the box between its latest entry into a pair of faces and its earliest
// exit from one; the entry face gives the normal.
std::optional<RayEntry> box_entry(const btBoxShape& box, const LocalRay& ray) {
    const btVector3 half  = box.getHalfExtentsWithMargin();
    btScalar        enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int             face  = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar start = ray.start[axis], way = ray.way[axis];
        if (way == 0) {
            if (std::abs(start) > half[axis]) return std::nullopt;
            continue;
        }
        btScalar in = (-half[axis] - start) / way, out = (half[axis] - start) / way;
        if (in > out) std::swap(in, out);
        if (in > enter) enter = in, face = axis;
        leave = std::min(leave, out);
    }
    if (face < 0 || !(enter > 0) || enter > 1 || enter > leave) return std::nullopt;
    btVector3 normal(0, 0, 0);
    normal[face] = ray.way[face] > 0 ? -1 : 1;
    return RayEntry{enter, normal};
}

std::optional<RayEntry> sphere_entry(btScalar radius, const btVector3& centre, const LocalRay& ray) {
    const btVector3 offset = ray.start - centre;
    const auto      t      = earlier_root(ray.way.length2(), 2 * ray.way.dot(offset), offset.length2() - radius * radius);
    if (!t || *t > 1) return std::nullopt;
    return RayEntry{*t, (offset + ray.way * *t).normalized()};
}

// A capsule is a round cylinder between two spheres; the ray's first entry into the union is the
// earliest of its entries into the pieces (the cylinder's flat ends lie inside the spheres, so only
// its side counts). A start within the radius of the axis segment is inside.
std::optional<RayEntry> capsule_entry(const btCapsuleShape& capsule, const LocalRay& ray) {
    const int      axis   = capsule.getUpAxis();
    const btScalar radius = capsule.getRadius(), half = capsule.getHalfHeight();
    btVector3      on_axis(0, 0, 0);
    on_axis[axis] = btClamped(ray.start[axis], -half, half);
    if ((ray.start - on_axis).length2() <= radius * radius) return std::nullopt;

    std::optional<RayEntry> best;
    auto keep = [&best](const std::optional<RayEntry>& entry) {
        if (entry && (!best || entry->fraction < best->fraction)) best = entry;
    };
    btVector3 across_start = ray.start, across_way = ray.way;
    across_start[axis] = across_way[axis] = 0;
    if (const auto t = earlier_root(across_way.length2(), 2 * across_way.dot(across_start),
                                    across_start.length2() - radius * radius);
        t && *t <= 1 && std::abs(ray.start[axis] + ray.way[axis] * *t) <= half)
        keep(RayEntry{*t, (across_start + across_way * *t).normalized()});
    btVector3 cap(0, 0, 0);
    cap[axis] = half;
    keep(sphere_entry(radius, cap, ray));
    keep(sphere_entry(radius, -cap, ray));
    return best;
}

}  // namespace

bool has_exact_ray_entry(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
        case SPHERE_SHAPE_PROXYTYPE:
        case CAPSULE_SHAPE_PROXYTYPE: return true;
        default: return false;
    }
}

std::optional<RayEntry> ray_entry(const btCollisionShape& shape, const btTransform& placed, const btVector3& from,
                                  const btVector3& to) {
    const LocalRay          ray = local_ray(placed, from, to);
    std::optional<RayEntry> entry;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: entry = box_entry(static_cast<const btBoxShape&>(shape), ray); break;
        case SPHERE_SHAPE_PROXYTYPE:
            entry = sphere_entry(static_cast<const btSphereShape&>(shape).getRadius(), btVector3(0, 0, 0), ray);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: entry = capsule_entry(static_cast<const btCapsuleShape&>(shape), ray); break;
        default: return std::nullopt;
    }
    if (entry) entry->normal = placed.getBasis() * entry->normal;
    return entry;
}

}  // namespace engine
