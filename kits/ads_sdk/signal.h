#pragma once
// A thread-safe list of listeners for SDK events. The SDK invokes it on the main thread or on its
// callback thread (see Network); listeners may be added and removed from any thread, also from a
// listener, and such changes apply to the next invocation.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace kits::ads_sdk {

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    int add(Listener listener) {
        std::lock_guard lock(mutex_);
        listeners_.emplace_back(next_id_, std::move(listener));
        return next_id_++;
    }
    void remove(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void clear() {
        std::lock_guard lock(mutex_);
        listeners_.clear();
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return listeners_.empty();
    }
    // Calls every listener present when it starts, in the order they were added.
    void invoke(Args... args) const {
        std::vector<std::pair<int, Listener>> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = listeners_;
        }
        for (auto& entry : snapshot)
            if (entry.second) entry.second(args...);
    }

private:
    mutable std::mutex                    mutex_;
    std::vector<std::pair<int, Listener>> listeners_;
    int                                   next_id_ = 1;
};

}  // namespace kits::ads_sdk
