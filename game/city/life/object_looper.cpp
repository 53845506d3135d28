/*
 * Cycles through the group in a routine that shows one object, advances the index and then waits.
 */
#include "game/city/life/object_looper.h"

#include "engine/core/log.h"

void ObjectLooper::on_start() { start_routine(LoopObjects(), "LoopObjects"); }

engine::Routine ObjectLooper::LoopObjects() {
    if (objectsToLoop.empty()) {
        engine::log_error("ObjectLooper on '" + object().name + "': objectsToLoop is empty; nothing to cycle");
        co_return;
    }
    isLooping = true;
    while (isLooping) {
        if (currentIndex < 0 || currentIndex >= static_cast<int>(objectsToLoop.size())) currentIndex = 0;
        show_only(static_cast<std::size_t>(currentIndex));
        // Three objects give 0, 1, 2, 0. During the wait the index already names the next object.
        currentIndex = (currentIndex + 1) % static_cast<int>(objectsToLoop.size());
        co_await engine::seconds(toggleSpeed);
    }
}

// Hiding all before showing one lets an object listed twice still appear; an empty entry gives a
// turn with nothing shown.
void ObjectLooper::show_only(std::size_t index) {
    for (const auto& shown : objectsToLoop)
        if (shown) shown->set_active(false);
    if (objectsToLoop[index]) objectsToLoop[index]->set_active(true);
}

void ObjectLooper::StopLoop() {
    isLooping = false;
    stop_all_routines();
}
