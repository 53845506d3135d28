/*
 * Keeps listeners by pointer event kind and, when an event arrives, runs those of the matching
 * entries in entry order.
 */
#include "engine/ui/event_trigger.h"

#include <string>

namespace engine {

EventTrigger::Entry& EventTrigger::add_entry(PointerEventKind kind, ListenerList<>::Listener listener) {
    Entry& entry = entries.emplace_back();
    entry.kind   = kind;
    entry.callback.add(std::move(listener));
    return entry;
}

void EventTrigger::on_pointer(const PointerEvent& event) {
    // The matching lists are copied before any runs, so a listener that adds or removes entries
    // cannot upset the loop over them.
    std::vector<ListenerList<>> due;
    for (const Entry& e : entries)
        if (e.kind == event.kind) due.push_back(e.callback);
    const std::string where = describe() + " " + std::string(pointer_event_name(event.kind));
    for (const auto& callback : due) callback.invoke(where);
}

}  // namespace engine
