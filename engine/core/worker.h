#pragma once
// A worker: runs posted work in order, one item at a time, off the caller's path, as the SDK
// stand-ins do on threads of their own (an ad SDK's callback thread, an analytics check).
//
// Two ways of delivery, chosen when the worker is made:
// - own thread (the default): a thread of the worker's own, started on the first post, runs each
//   item as soon as it can. When that happens relative to the frames depends on the machine.
// - next frame on the main thread (EngineConfig::workers_on_main_thread): no thread is used; each
//   item runs on the main thread at the start of the frame after the one in which it was posted
//   (through the engine's main-thread queue, step 1), in post order. A headless run therefore
//   repeats exactly, and a build without threads works the same way.
//
// Stopping drops work not yet started and waits for the running item; a later post starts the
// worker again. An item that throws is logged as an error naming the worker; later items still run.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class Engine;
class MainThreadQueue;

class Worker {
public:
    // Delivery on a thread of its own; `name` appears in error lines.
    explicit Worker(std::string name);
    // Delivery as the engine's configuration asks (EngineConfig::workers_on_main_thread).
    Worker(std::string name, Engine& engine);
    ~Worker();
    Worker(const Worker&)            = delete;
    Worker& operator=(const Worker&) = delete;

    void post(std::function<void()> work);
    // Blocks until everything posted so far has run. Returns at once when called from the
    // worker's own item, or under main-thread delivery (where the items wait for the next frame).
    void wait_idle();
    // Drops pending work and joins the thread; later posts start it again.
    void stop();
    // The thread that runs the items: the worker's own, or (under main-thread delivery) none.
    std::thread::id id() const;
    bool delivers_on_main_thread() const { return main_queue_ != nullptr; }

private:
    // Shared with the items handed to the main-thread queue, which may outlive the worker.
    // (Main-thread delivery runs everything on the main thread, so a plain check is enough.)
    struct Ticket {
        std::atomic<unsigned> generation{0};  // stop() moves it on; items of an older one do nothing
    };

    void run();
    void run_item(const std::function<void()>& work) const;

    std::string                       name_;
    MainThreadQueue*                  main_queue_ = nullptr;
    std::shared_ptr<Ticket>           ticket_     = std::make_shared<Ticket>();
    mutable std::mutex                mutex_;
    std::condition_variable           wake_;
    std::condition_variable           idle_;
    std::deque<std::function<void()>> work_;
    bool                              busy_     = false;
    bool                              stopping_ = false;
    std::thread                       thread_;
};

}  // namespace engine
