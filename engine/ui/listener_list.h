#pragma once
// Listeners of a user-interface event (a click, a value change). Each listener runs guarded by the
// engine, so one that throws is logged and the others still run. Listeners may add or remove
// listeners while the list is invoked; the change applies to the next invocation.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for remove(); an empty function is ignored and gets 0.
    int add(Listener listener) {
        if (!listener) return 0;
        listeners_.emplace_back(next_id_, std::move(listener));
        return next_id_++;
    }
    void remove(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void        remove_all() { listeners_.clear(); }
    std::size_t size() const { return listeners_.size(); }
    bool        empty() const { return listeners_.empty(); }

    // `where` names the caller in the log line of a listener that throws.
    void invoke(const std::string& where, Args... args) const {
        if (listeners_.empty()) return;
        auto   snapshot = listeners_;
        Engine* engine  = Engine::current_or_null();
        for (auto& entry : snapshot) {
            auto& listener = entry.second;
            if (engine)
                engine->guarded(where, [&] { listener(args...); });
            else
                listener(args...);
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int                                   next_id_ = 1;
};

}  // namespace engine
