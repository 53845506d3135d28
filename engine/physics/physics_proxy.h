#pragma once
// What a Bullet collision object stands for: the colliders it carries (one, or the parts of a
// body's compound shape by child index), the body it belongs to, its layer and its kind. Each
// Bullet object's user pointer points at one of these.
#include <vector>

namespace engine {

class Collider;
class RigidBody;

struct PhysicsProxy {
    // Broadphase groups; masks are chosen so that static things only meet bodies and body triggers.
    static constexpr int kStaticGroup      = 1;
    static constexpr int kStaticTrigger    = 2;
    static constexpr int kBodyGroup        = 4;
    static constexpr int kBodyTrigger      = 8;
    static constexpr int kAllGroups        = kStaticGroup | kStaticTrigger | kBodyGroup | kBodyTrigger;

    RigidBody*             body    = nullptr;
    std::vector<Collider*> parts;            // by compound child index; one entry otherwise
    int                    layer   = 0;
    bool                   trigger = false;
    bool                   solid   = true;   // false: a body without solid colliders (never pairs)

    Collider* part(int index) const {
        if (parts.size() == 1) return parts.front();
        return index >= 0 && std::size_t(index) < parts.size() ? parts[std::size_t(index)] : nullptr;
    }
    int group() const {
        if (body) return trigger ? kBodyTrigger : kBodyGroup;
        return trigger ? kStaticTrigger : kStaticGroup;
    }
    int mask() const { return body ? kAllGroups : (kBodyGroup | kBodyTrigger); }
};

}  // namespace engine
