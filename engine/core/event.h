#pragma once
// A list of listeners called in the order they were added. Listeners may add or remove
// listeners while it is invoked; those changes apply to the next invocation.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int add(Listener listener) {
        listeners_.emplace_back(next_id_, std::move(listener));
        return next_id_++;
    }
    void remove(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void clear() { listeners_.clear(); }
    std::size_t size() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

    void invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& [id, l] : snapshot) l(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int                                   next_id_ = 1;
};

}  // namespace engine
