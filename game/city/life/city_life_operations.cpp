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

// An operation whose arguments the registry's member form cannot take (a position, a path).
template <class T>
engine::Operation custom_operation(std::string name, std::size_t arity,
                                   std::function<void(T&, std::span<const engine::Value>)> body) {
    engine::Operation op;
    op.name    = name;
    op.arity   = arity;
    op.find    = [](engine::Engine& e) -> engine::Component* { return engine::find_first_live<T>(e); };
    op.accepts = [](engine::Component& c) { return dynamic_cast<T*>(&c) != nullptr; };
    op.invoke  = [name, arity, body](engine::Component& c, std::span<const engine::Value> args) {
        if (args.size() != arity)
            throw engine::BadArgument(name + " takes " + std::to_string(arity) + " argument(s), got " +
                                      std::to_string(args.size()));
        body(dynamic_cast<T&>(c), args);
    };
    return op;
}

// "PathPeople.AddWaypoint x y z".
void add_waypoint(PathPeople& path, std::span<const engine::Value> args) {
    path.AddWaypoint(engine::Vec3{engine::value_as_float(args[0]), engine::value_as_float(args[1]),
                                  engine::value_as_float(args[2])});
}

// "PersonAI.SetPath <object with a PathPeople>".
void set_path(PersonAI& person, std::span<const engine::Value> args) {
    engine::SceneObject* holder = engine::value_as_object(args[0]);
    PathPeople*          path   = holder ? holder->get<PathPeople>() : nullptr;
    if (!path) throw engine::BadArgument("PersonAI.SetPath needs an object that carries a PathPeople");
    person.SetPath(path);
}

}  // namespace

void register_city_life_operations(engine::OperationRegistry& ops) {
    ops.add("CarSwapManager.OnEnterCarButtonPressed", &CarSwapManager::OnEnterCarButtonPressed);
    ops.add("CarSwapManager.ExitCar", &CarSwapManager::ExitCar);
    ops.add("PopulationManager.CustomUpdate", &PopulationManager::CustomUpdate);
    ops.add(custom_operation<PathPeople>("PathPeople.AddWaypoint", 3, add_waypoint));
    ops.add(custom_operation<PersonAI>("PersonAI.SetPath", 1, set_path));
    ops.add("traffichandler.ActivatePlayable", &traffichandler::ActivatePlayable);
    ops.add("ObjectLooper.StopLoop", &ObjectLooper::StopLoop);
}
