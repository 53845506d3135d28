/*
 * Registers the city-life actions under the text names by which they are called. Members that the
 * registry can call directly go in as member pointers, while the two that need a position or a
 * path go through adapters that unpack the values first. A name changed here must also change
 * wherever it is called.
 */
#include "game/city/life/city_life_operations.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/engine_find.h"
#include "engine/core/operations.h"
#include "game/city/life/car_swap_manager.h"
#include "game/city/life/object_looper.h"
#include "game/city/life/path_people.h"
#include "game/city/life/person_ai.h"
#include "game/city/life/population_manager.h"
#include "game/city/life/traffichandler.h"

namespace {

// Operations whose arguments the registry's member form cannot take (a position, a path).

// "PathPeople.AddWaypoint x y z".
void add_waypoint(PathPeople& path, std::span<const engine::Value> args) {
    // The three reads rely on the argument count of 3 given at registration; change both together.
    path.AddWaypoint(engine::Vec3{engine::value_as_float(args[0]), engine::value_as_float(args[1]),
                                  engine::value_as_float(args[2])});
}

// "PersonAI.SetPath <object with a PathPeople>".
void set_path(PersonAI& person, std::span<const engine::Value> args) {
    engine::SceneObject* holder = engine::value_as_object(args[0]);
    PathPeople*          path   = holder ? holder->get<PathPeople>() : nullptr;
    // An empty object and one without a PathPeople end in the same error, before SetPath runs, so
    // the person keeps its present path.
    if (!path) throw engine::BadArgument("PersonAI.SetPath needs an object that carries a PathPeople");
    person.SetPath(path);
}

}  // namespace

void register_city_life_operations(engine::OperationRegistry& ops) {
    ops.add_table<CarSwapManager>("CarSwapManager", {
        {"OnEnterCarButtonPressed", &CarSwapManager::OnEnterCarButtonPressed}, {"ExitCar", &CarSwapManager::ExitCar},
    });
    ops.add("PopulationManager.CustomUpdate", &PopulationManager::CustomUpdate);
    ops.add<PathPeople>("PathPeople.AddWaypoint", 3, add_waypoint);
    ops.add<PersonAI>("PersonAI.SetPath", 1, set_path);
    ops.add("traffichandler.ActivatePlayable", &traffichandler::ActivatePlayable);
    ops.add("ObjectLooper.StopLoop", &ObjectLooper::StopLoop);
}
