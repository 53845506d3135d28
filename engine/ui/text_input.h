#pragma once
// A one-line text entry. A press on it gives it the focus; typed text goes to the focused input;
// the focus ends (on_end_edit runs) on submit, on a press elsewhere, on focusing another input and
// when the input is disabled. The content type and the character limit (in characters, 0 for
// none) hold for typed text and for text set in code alike.
#include <string>
#include <string_view>

#include "engine/ui/listener_list.h"
#include "engine/ui/pointer_receiver.h"

namespace engine {

class Text;

enum class ContentType { standard, integer_number, decimal_number, alphanumeric, name, email, pin, password };

class TextInput : public PointerReceiver {
public:
    Ref<Text>                        text_component;   // shows the entered text (masked for passwords)
    Ref<Text>                        placeholder;      // shown while the text is empty
    int                              character_limit = 0;
    ContentType                      content_type    = ContentType::standard;
    bool                             interactable    = true;
    ListenerList<const std::string&> on_value_changed;
    ListenerList<const std::string&> on_end_edit;

    const std::string& text() const { return text_; }
    // Filtered and cut to the limit; on_value_changed runs when the text changes.
    void set_text(std::string_view text);
    bool focused() const;
    void focus();
    void end_edit();
    // Editing the focused text (the user interface forwards typed text here).
    void type(std::string_view utf8);
    void erase_back();

    void on_enable() override;
    void on_disable() override;
    bool handles(PointerEventKind kind) const override;
    void on_pointer(const PointerEvent& event) override;

private:
    friend class UiSystem;
    void        edit_ended();   // the system moved the focus away
    bool        accepts(char32_t c, const std::u32string& before) const;
    std::string filtered(std::string_view text) const;
    void        show();

    std::string text_;
};

}  // namespace engine
