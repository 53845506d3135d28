#pragma once
// Every operation of the game that buttons, scene events and the console call by name, from each
// subsystem's own registration. Called once per app run, before the first scene is built.
namespace engine {
class OperationRegistry;
}

namespace scenes {

void register_game_operations(engine::OperationRegistry& ops);

}  // namespace scenes
