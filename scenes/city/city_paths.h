#pragma once
// The walking paths of the pedestrians: objects carrying the character kit's WaypointPath, whose
// children are the waypoints, all on sidewalks, held by one parent "Paths". Rings round a block
// are looped; straight paths along a row of blocks cross the roads between them and end.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "kits/character/waypoint_path.h"
#include "scenes/city/city_layout.h"

namespace scenes::city {

// A waypoint's distance from its block's kerb: the middle of the sidewalk.
float walk_inset(const CityLayout& city);

struct PathObjects {
    engine::Ref<engine::SceneObject>                       root;
    std::vector<engine::Ref<kits::character::WaypointPath>> paths;
};

// The root object "Paths" in the scene, with the paths as its children.
PathObjects build_paths(engine::Scene& scene, const CityLayout& city);

}  // namespace scenes::city
