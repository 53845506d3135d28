#pragma once
// The listeners of a reward kind's claims, each called with the claimed index or day. A listener
// is removed by the id that adding it returned. A listener that throws is logged and the others
// still run.
#include <functional>
#include <string>

#include "engine/core/event.h"

namespace kits::rewards {

class ClaimListeners {
    engine::Event<int> event_;   // the listeners, in the order they were added
    std::string        source_;  // names the reward kind in error lines

public:
    explicit ClaimListeners(std::string source) : source_(std::move(source)) {}

    int  add(std::function<void(int)> listener);
    void remove(int id) { event_.remove(id); }
    std::size_t size() const { return event_.size(); }
    void notify(int claimed) const { event_.invoke(claimed); }
};

}  // namespace kits::rewards
