/*
 * Raises the change count, then hands each call on to Bullet's own broadphase. The count rises
 * even when a call alters nothing, for example a box set to its old bounds, so a different count
 * means the trees may have changed, not that they did.
 */
#include "engine/physics/counted_broadphase.h"

namespace engine {

btBroadphaseProxy* CountedBroadphase::createProxy(const btVector3& lo, const btVector3& hi, int shape_type, void* user,
                                                  int group, int mask, btDispatcher* dispatcher) {
    ++changes_;
    return btDbvtBroadphase::createProxy(lo, hi, shape_type, user, group, mask, dispatcher);
}

void CountedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    ++changes_;
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void CountedBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
                                btDispatcher* dispatcher) {
    ++changes_;
    btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
}

// Bullet calls this during collision detection, so an index built before a step is out of date
// after it.
void CountedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    ++changes_;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void CountedBroadphase::resetPool(btDispatcher* dispatcher) {
    ++changes_;
    btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace engine
