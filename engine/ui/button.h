#pragma once
// A button: a press and release on it clicks it while it is interactable. A non-interactable
// button still takes the press (what lies below it gets nothing).
#include "engine/ui/listener_list.h"
#include "engine/ui/pointer_receiver.h"
#include "engine/ui/ui_field.h"

namespace engine {

class Button : public PointerReceiver {
public:
    UiField<bool>  interactable{*this, true};  // false: presses are taken and ignored (and drawn greyed)
    ListenerList<> on_click;              // run guarded, in the order added

    // Clicks as a pointer would: runs the listeners when the button is live and interactable.
    bool click();

    bool handles(PointerEventKind kind) const override;
    void on_enable() override;
    void on_disable() override;
    void on_pointer(const PointerEvent& event) override;
};

}  // namespace engine
