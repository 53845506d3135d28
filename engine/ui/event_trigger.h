#pragma once
// Listeners per pointer event kind. The trigger takes every kind of event for its object, with or
// without entries for it. Entries may be added and cleared at any time, also from a listener: an
// event already being delivered runs the listeners it started with.
#include <vector>

#include "engine/ui/listener_list.h"
#include "engine/ui/pointer_receiver.h"

namespace engine {

class EventTrigger : public PointerReceiver {
public:
    struct Entry {
        PointerEventKind kind = PointerEventKind::click;
        ListenerList<>   callback;
    };

    std::vector<Entry> entries;   // in the order added; several may share a kind

    // Appends an entry with one listener.
    Entry& add_entry(PointerEventKind kind, ListenerList<>::Listener listener);
    void   clear_entries() { entries.clear(); }

    bool handles(PointerEventKind) const override { return true; }
    void on_pointer(const PointerEvent& event) override;
};

}  // namespace engine
