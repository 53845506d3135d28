#pragma once
// Where a ray first enters a box, a sphere or a capsule, worked out in closed form. Bullet meets a
// ray with a convex shape by an iterative cast that stops once it is within a centimetre of the
// surface (about a fifth of a traffic probe's cost lies in it); these give the exact answer for the
// shapes the engine makes, and say when a shape is not one of them.
//
// The rules are Bullet's: a ray that starts inside or on the shape does not hit it (it is on its
// way out), nor does one that ends before reaching it. The fraction is of the way from `from` to
// `to`; the normal is the surface's outward normal at the entry, unit length, in world terms.
#include <optional>

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

class btCollisionShape;

namespace engine {

struct RayEntry {
    btScalar  fraction = 1;
    btVector3 normal{0, 1, 0};
};

// True for the shapes ray_entry() answers: boxes, spheres and capsules along any axis.
bool has_exact_ray_entry(const btCollisionShape& shape);

// The entry of the ray from `from` to `to` into `shape` placed at `placed`; nothing when it misses.
// `shape` must be one has_exact_ray_entry() accepts (any other is a miss).
std::optional<RayEntry> ray_entry(const btCollisionShape& shape, const btTransform& placed, const btVector3& from,
                                  const btVector3& to);

}  // namespace engine
