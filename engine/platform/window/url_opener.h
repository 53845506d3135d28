#pragma once
// Outside links in windowed play: the links service opens them in the system browser through
// SDL's URL opener. Only https links are handed on; anything else is refused with an error, as
// is a link the system could not open. The link is recorded and logged by the links service
// either way.
#include <functional>
#include <string>

#include "engine/core/engine.h"

namespace engine {

// The opener itself, with the system's open call given (SDL's by default; tests pass their own).
// The call returns 0 on success, as SDL's does.
std::function<void(const std::string&)> url_opener(std::function<int(const std::string&)> system_open = {});

// Makes the engine's links open through url_opener().
void install_url_opener(Engine& engine);

}  // namespace engine
