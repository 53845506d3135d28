/*
 * Remembers the constructing thread as the main one and posts other threads' work to the engine's
 * queue.
 */
#include "game/ads/main_thread_handoff.h"

#include "engine/core/engine.h"

namespace game_ads {

MainThreadHandoff::MainThreadHandoff(engine::Engine& engine)
    : queue_(&engine.main_queue()), main_thread_(std::this_thread::get_id()) {}

void MainThreadHandoff::queue(std::function<void()> work) const { queue_->post(std::move(work)); }

}  // namespace game_ads
