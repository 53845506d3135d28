/*
 * Runs posted work in order on a thread that starts with the first post, and starts again with a
 * post made after a stop has joined it. One mutex guards the queue and the stop and busy flags;
 * the loop lets go of it while an item runs, so the item can itself post more work.
 */
#include "kits/ads_sdk/callback_thread.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace kits::ads_sdk {

CallbackThread::~CallbackThread() { stop(); }

void CallbackThread::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
    if (!thread_.joinable()) {
        stopping_ = false;
        thread_   = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void CallbackThread::wait_idle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last item has left the queue while it still runs, and
    // busy_ covers that time. An item that waits here itself would wait for its own end.
    idle_.wait(lock, [this] { return work_.empty() && !busy_; });
}

void CallbackThread::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        work_.clear();
        wake_.notify_one();
    }
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    if (thread_.joinable()) thread_.detach();  // stopped from its own callback: it ends by itself
    std::lock_guard lock(mutex_);
    idle_.notify_all();
}

std::thread::id CallbackThread::id() const {
    std::lock_guard lock(mutex_);
    return thread_.get_id();
}

void CallbackThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
        if (stopping_) break;
        auto work = std::move(work_.front());
        work_.pop_front();
        busy_ = true;
        lock.unlock();
        // A listener that throws must not end the thread, nor the game.
        try {
            work();
        } catch (const std::exception& e) {
            engine::log_error(std::string("Ad SDK listener threw on the callback thread: ") + e.what());
        } catch (...) {
            engine::log_error("Ad SDK listener threw on the callback thread: unknown exception");
        }
        lock.lock();
        busy_ = false;
        if (work_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace kits::ads_sdk
