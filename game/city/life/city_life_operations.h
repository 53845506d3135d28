#pragma once
// The city-life operations that the scene's buttons and events call by name.
namespace engine {
class OperationRegistry;
}

void register_city_life_operations(engine::OperationRegistry& ops);
