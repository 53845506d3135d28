/*
 * Registers console commands that read the running game back as JSON (stored preferences, a
 * label's text, a control's screen box) and one that fills a text entry. Each handler checks its
 * argument count first, then finds the service or scene object and the component it needs. A step
 * that fails ends the command there, so a result is printed, or an entry edited, only once every
 * check has passed.
 */
#include "app/console_scene.h"

#include <string>

#include "engine/store/preferences.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/text_input.h"

namespace app {

namespace {

using Args = Console::Args;

// The value's type is known only from the variant, so int is tried first, then float, and what is
// left is read as a string; std::get would throw if it held anything else. A key that the store
// does not hold gives null.
Json stored_value(const engine::Preferences& store, const std::string& key) {
    for (const auto& [name, value] : store.all()) {
        if (name != key) continue;
        if (auto* i = std::get_if<int>(&value)) return *i;
        if (auto* f = std::get_if<float>(&value)) return float_json(*f);
        return std::get<std::string>(value);
    }
    return nullptr;
}

}  // namespace

void add_scene_commands(Console& console) {
    console.add_command("print pref", [](Console& c, const Args& a) {
        if (a.empty()) {
            c.error("usage: print pref KEY [KEY...]");
            return;
        }
        // A run without a store gets an error instead of a null for each key, which would read as
        // keys that were never set.
        auto* store = c.engine().service<engine::Preferences>();
        if (!store) {
            c.error("no preferences store in this run");
            return;
        }
        Json values = Json::object();
        // The key names the member, so a key given twice appears once in the output.
        for (const auto& key : a) values[key] = stored_value(*store, key);
        c.print(Json{{"pref", values}});
    });
    console.add_command("print text", [](Console& c, const Args& a) {
        if (a.size() != 1) {
            c.error("usage: print text NAME");
            return;
        }
        engine::SceneObject* found = object_argument(c, "print text", a[0]);
        if (!found) return;
        auto* label = found->get<engine::Text>();
        if (!label) {
            c.error("print text: '" + a[0] + "' has no text");
            return;
        }
        c.print(Json{{"text", {{"name", a[0]}, {"text", label->text}}}});
    });
    // Where a shown control lies on the screen, for a hand outside the game (a browser's touch):
    // its box and the screen's size in user-interface units, y up from the bottom edge.
    console.add_command("print rect", [](Console& c, const Args& a) {
        if (a.size() != 1) {
            c.error("usage: print rect NAME");
            return;
        }
        engine::SceneObject* found = object_argument(c, "print rect", a[0], Lookup::shown_only);
        if (!found) return;
        auto* rect = found->get<engine::UiRect>();
        if (!rect) {
            c.error("print rect: '" + a[0] + "' has no screen rect");
            return;
        }
        const engine::UiBox box    = rect->screen_box();
        const engine::Vec2  screen = engine::ui(c.engine()).screen_size();
        // A braced pair that begins with a string becomes an object member, while a pair of
        // numbers becomes an array: a box whose corner is at 10, 20 gets a "min" member holding
        // those two numbers in x, y order.
        c.print(Json{{"rect", {{"name", a[0]},
                               {"min", {float_json(box.min.x), float_json(box.min.y)}},
                               {"size", {float_json(box.size.x), float_json(box.size.y)}},
                               {"screen", {float_json(screen.x), float_json(screen.y)}}}}});
    });
    console.add_command("type", [](Console& c, const Args& a) {
        if (a.size() != 2) {
            c.error("usage: type NAME TEXT");
            return;
        }
        engine::SceneObject* found = object_argument(c, "type", a[0]);
        if (!found) return;
        auto* entry = found->get<engine::TextInput>();
        // The null test comes first because interactable is read through entry. A hidden or
        // disabled entry is refused, as a player could not type into it either.
        if (!entry || !found->active_in_hierarchy() || !entry->interactable) {
            c.error("type: '" + a[0] + "' is not a shown text entry");
            return;
        }
        entry->focus();
        // Empties the entry before typing, so that TEXT replaces what was there instead of joining
        // it.
        entry->set_text("");
        entry->type(a[1]);
        entry->end_edit();
    });
}

}  // namespace app
