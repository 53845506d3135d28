#pragma once
// The advertising operations that buttons and scene events call by name.
namespace engine {
class OperationRegistry;
}

void register_ads_operations(engine::OperationRegistry& ops);
