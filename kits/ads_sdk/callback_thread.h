#pragma once
// The SDK's own callback thread: runs posted work in order, one item at a time, as a real ad SDK
// raises its events on a thread of its own. It is the engine's worker: under
// EngineConfig::workers_on_main_thread (headless runs) each item runs on the main thread at the
// start of the next frame instead, so a run repeats exactly. Stopping drops work not yet started
// and waits for the running item.
#include "engine/core/worker.h"

namespace kits::ads_sdk {

class CallbackThread : public engine::Worker {
public:
    explicit CallbackThread(engine::Engine& engine) : Worker("Ad SDK listener on the callback thread", engine) {}
};

}  // namespace kits::ads_sdk
