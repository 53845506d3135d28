#include "engine/setup.h"

namespace engine {

void install_modules(Engine& engine) {
    (void)engine;
}

}  // namespace engine
