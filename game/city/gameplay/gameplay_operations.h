#pragma once
// Registers by name every operation of the city scene controller that the scene's buttons and
// events call ("gameplay.car_enter", "gameplay.counterenemy3", ...).
namespace engine {
class OperationRegistry;
}

void register_gameplay_operations(engine::OperationRegistry& ops);
