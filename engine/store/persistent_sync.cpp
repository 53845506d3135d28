#include "engine/store/persistent_sync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void request_persistent_sync() {
#ifdef __EMSCRIPTEN__
    // The page's hook coalesces requests made while a sync is under way.
    EM_ASM({
        if (Module["syncDataFolder"]) Module["syncDataFolder"]();
    });
#endif
}

}  // namespace engine
