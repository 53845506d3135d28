#pragma once
// A walking path for pedestrians: an ordered list of waypoint objects, open or looped, walked
// forwards or backwards. Its waypoints are also the population's spawn points; each waypoint's
// parent carries the character kit's waypoint path that spawned pedestrians walk.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class PathPeople : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> waypoints;   // in walking order
    bool                                          looped      = false;  // after the last comes the first
    bool                                          reversePath = false;  // walk from the end towards the start

    // A new object "Waypoint" at a world position, under this path's object, appended to the list.
    void AddWaypoint(engine::Vec3 position);
    // The waypoint nearest to a world position (the earlier one on equal distances); null when the
    // list holds no live waypoint.
    engine::SceneObject* GetClosestWaypoint(engine::Vec3 position) const;
    // The index of a waypoint in the list, or -1.
    int index_of(const engine::SceneObject* waypoint) const;
};
