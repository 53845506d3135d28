#pragma once
// The SDK's own callback thread: runs posted work in order, one item at a time, as a real ad SDK
// raises its events on a thread of its own. Started on the first post; stopping drops work not
// yet started and waits for the running item.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kits::ads_sdk {

class CallbackThread {
public:
    CallbackThread() = default;
    ~CallbackThread();
    CallbackThread(const CallbackThread&)            = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    void post(std::function<void()> work);
    // Blocks until everything posted so far has run.
    void wait_idle();
    // Drops pending work and joins the thread; later posts start it again.
    void stop();
    std::thread::id id() const;

private:
    void run();

    mutable std::mutex                  mutex_;
    std::condition_variable             wake_;
    std::condition_variable             idle_;
    std::deque<std::function<void()>>   work_;
    bool                                busy_     = false;
    bool                                stopping_ = false;
    std::thread                         thread_;
};

}  // namespace kits::ads_sdk
