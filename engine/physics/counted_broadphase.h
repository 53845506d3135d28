#pragma once
// Bullet's broadphase of two trees (moving and still things), counting every call that may change
// a tree: a box added, removed or moved, and the once-a-step pass that reshapes the trees and
// moves boxes that stopped into the still tree. An index built from the trees stays valid while
// the count is the same.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {

class CountedBroadphase : public btDbvtBroadphase {
public:
    unsigned long long changes() const { return changes_; }

    btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shape_type, void* user, int group,
                                   int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi, btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

private:
    unsigned long long changes_ = 0;
};

}  // namespace engine
