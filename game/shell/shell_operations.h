#pragma once
// Registers by name the start-up operations that the scenes' buttons call
// ("Loading_to_menu_.accept_privacy", ...).
namespace engine {
class OperationRegistry;
}

void register_shell_operations(engine::OperationRegistry& ops);
