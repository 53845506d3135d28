#pragma once
// The services' operations for buttons and the console: the review dialog's stars, submit and
// later.
namespace engine {
class OperationRegistry;
}

void register_services_operations(engine::OperationRegistry& ops);
