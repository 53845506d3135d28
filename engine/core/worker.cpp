/*
 * Runs posted functions one at a time, either through the engine's main-thread queue or on a
 * thread that post() starts when needed. With its own thread, post() adds to a deque and run()
 * takes from its front, the mutex guarding the deque and both flags. wake_ tells the thread of
 * work or a stop, and idle_ tells wait_idle() that nothing is left.
 */
#include "engine/core/worker.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Worker::Worker(std::string name) : name_(std::move(name)) {}

Worker::Worker(std::string name, Engine& engine)
    : name_(std::move(name)), main_queue_(engine.config().workers_on_main_thread ? &engine.main_queue() : nullptr) {}

Worker::~Worker() {
    stop();
    ++ticket_->generation;  // items still in the main-thread queue find the worker gone
}

void Worker::post(std::function<void()> work) {
    if (main_queue_) {
        // The ticket is captured by shared pointer, so the counter can be read even after the
        // worker is gone, and the check comes before any member is used. An item posted at
        // generation 0 finds 1 after a stop and does nothing.
        main_queue_->post([this, ticket = ticket_, generation = ticket_->generation.load(), work = std::move(work)] {
            if (ticket->generation != generation) return;  // stopped, or the worker is gone
            run_item(work);
        });
        return;
    }
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
    if (!thread_.joinable()) {
        // Cleared before the thread starts, or run() would see the old stop and leave at once.
        stopping_ = false;
        thread_   = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void Worker::wait_idle() {
    if (main_queue_) return;
    std::unique_lock lock(mutex_);
    if (thread_.get_id() == std::this_thread::get_id()) return;  // from its own item
    // Both tests are needed: run() takes an item out of the deque before running it, so an empty
    // deque can still mean work in progress.
    idle_.wait(lock, [this] { return work_.empty() && !busy_; });
}

void Worker::stop() {
    ++ticket_->generation;
    {
        // The lock ends with this block, before the join, because run() needs the mutex to wake
        // and leave its loop.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        work_.clear();
        wake_.notify_one();
    }
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    if (thread_.joinable()) thread_.detach();  // stopped from its own item: it ends by itself
    std::lock_guard lock(mutex_);
    idle_.notify_all();
}

// Gives the default id, which stands for no thread, before the first post.
std::thread::id Worker::id() const {
    std::lock_guard lock(mutex_);
    return thread_.get_id();
}

// An item that throws must not end the thread, nor the game.
void Worker::run_item(const std::function<void()>& work) const {
    try {
        work();
    } catch (const std::exception& e) {
        log_error(name_ + " threw: " + e.what());
    } catch (...) {
        log_error(name_ + " threw an unknown exception");
    }
}

void Worker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
        if (stopping_) break;
        auto work = std::move(work_.front());
        work_.pop_front();
        // Set while the lock is still held, so no waiter sees an empty deque and an idle worker in
        // between. The item then runs unlocked, which lets it post more work itself.
        busy_ = true;
        lock.unlock();
        run_item(work);
        lock.lock();
        busy_ = false;
        if (work_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace engine
