/*
 * Wraps each added listener in the engine's guarded call, labelled with the source's name; an
 * empty listener is refused with id 0.
 */
#include "kits/rewards/claim_listeners.h"

#include "engine/core/engine.h"

namespace kits::rewards {

int ClaimListeners::add(std::function<void(int)> listener) {
    if (!listener) return 0;
    return event_.add([source = source_, listener = std::move(listener)](int claimed) {
        engine::Engine::current().guarded(source + " claim listener", [&] { listener(claimed); });
    });
}

}  // namespace kits::rewards
