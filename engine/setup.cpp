#include "engine/setup.h"

#include "engine/store/preferences.h"

namespace engine {

void install_modules(Engine& engine) {
    install_preferences(engine);
}

}  // namespace engine
