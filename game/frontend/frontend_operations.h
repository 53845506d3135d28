#pragma once
// Registers by name every front-end operation that the menu scene's buttons and entries call
// ("PlayerSelectionController.Next", "Set_Wheels.SetTyresForCurrentCar", ...).
namespace engine {
class OperationRegistry;
}

void register_frontend_operations(engine::OperationRegistry& ops);
