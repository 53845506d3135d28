#pragma once
// Installs every engine layer's services on a fresh engine: the store, physics, audio, the user
// interface and input. The app, the console and the tests all start an app run this way.
#include "engine/core/engine.h"

namespace engine {

void install_modules(Engine& engine);

}  // namespace engine
