/*
 * Assembles interface objects from a few layers of helpers. Two base helpers create a child with a
 * rectangle, either of fixed size or stretched over its parent, and the others add images, texts
 * and controls to such a child. Each helper returns what it made by reference, so the caller can
 * adjust it or hang more children on it; the scene tree owns the objects. Helpers that return a
 * component still give access to its object through object().
 */
#include "scenes/ui_builder.h"

#include "engine/ui/canvas.h"
#include "scenes/scene_checks.h"

namespace scenes::ui {

// Names one element of a list field: indexed("cars", 2) gives "cars[2]".
std::string indexed(const std::string& field, int i) { return field + "[" + std::to_string(i) + "]"; }

engine::SceneObject& canvas(engine::Scene& scene, std::string name, int sort_order) {
    engine::SceneObject& root = scene.create(std::move(name));
    root.add<engine::Canvas>().sort_order = sort_order;
    root.add<engine::UiRect>();
    return root;
}

engine::SceneObject& rect(engine::SceneObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size) {
    engine::SceneObject& child = parent.add_child(std::move(name));
    auto&                r     = child.add<engine::UiRect>();
    r.anchored_position        = position;
    r.set_size(size);
    return child;
}

engine::SceneObject& stretched(engine::SceneObject& parent, std::string name) {
    engine::SceneObject& child = parent.add_child(std::move(name));
    child.add<engine::UiRect>().fill_parent();
    return child;
}

// A stretched child whose SafeArea component is told which region to respect and the design size
// to work with. Content that must stay clear of the screen's edges goes under the returned object,
// not under parent.
engine::SceneObject& safe_area(engine::SceneObject& parent, std::string name, engine::SafeRegion region,
                               engine::Vec2 design) {
    engine::SceneObject& child = stretched(parent, std::move(name));
    auto&                safe  = child.add<engine::SafeArea>();
    safe.region                = region;
    safe.design_size           = design;
    return child;
}

engine::SceneObject& panel(engine::SceneObject& parent, std::string name, bool shown, engine::Vec4 colour) {
    engine::SceneObject& child = stretched(parent, std::move(name));
    child.add<engine::Image>().colour = colour;
    // A panel built with shown = false can still be filled afterwards; its children stay hidden
    // until it is activated.
    child.set_active(shown);
    return child;
}

// The image keeps its default raycast setting, so a purely decorative picture needs raycast_target
// turned off by the caller, as the splash slides do.
engine::Image& picture(engine::SceneObject& parent, std::string name, std::string picture_name, engine::Vec2 position,
                       engine::Vec2 size, engine::Vec4 colour) {
    auto& image   = rect(parent, std::move(name), position, size).add<engine::Image>();
    image.picture = std::move(picture_name);
    image.colour  = colour;
    return image;
}

engine::Image& backdrop(engine::SceneObject& parent, std::string name, std::string picture_name, engine::Vec4 colour) {
    auto& image          = stretched(parent, std::move(name)).add<engine::Image>();
    image.picture        = std::move(picture_name);
    image.colour         = colour;
    // A backdrop covers its whole parent, so it must not catch touches meant for something else.
    image.raycast_target = false;
    return image;
}

engine::Text& text(engine::SceneObject& parent, std::string name, std::string content, engine::Vec2 position,
                   engine::Vec2 size, int font_size) {
    auto& t          = rect(parent, std::move(name), position, size).add<engine::Text>();
    t.text           = std::move(content);
    t.font_size      = font_size;
    t.alignment      = engine::TextAlignment::middle_center;
    t.colour         = kTextColour;
    // Text often lies over a control; without this it could take the touch instead of the control.
    t.raycast_target = false;
    return t;
}

engine::Button& button(engine::SceneObject& parent, std::string name, std::string label_text, engine::Vec2 position,
                       engine::Vec2 size) {
    engine::SceneObject& object = rect(parent, std::move(name), position, size);
    object.add<engine::Image>().colour = kButtonColour;
    auto& b = object.add<engine::Button>();
    // An empty label creates no text child at all, which suits a button that gets an icon; label()
    // can still add a text later.
    if (!label_text.empty()) label(b, std::move(label_text));
    return b;
}

// The text is stretched over the button, so it stays centred whatever the button's size. Each call
// adds another child named "label", so call it once per button.
engine::Text& label(engine::Button& b, std::string content) {
    engine::SceneObject& child = stretched(b.object(), "label");
    auto&                t     = child.add<engine::Text>();
    t.text                     = std::move(content);
    t.font_size                = 24;
    t.alignment                = engine::TextAlignment::middle_center;
    t.colour                   = kTextColour;
    t.raycast_target           = false;
    return t;
}

engine::Button& action_button(engine::SceneObject& parent, std::string name, std::string label_text, engine::Vec2 position,
                              std::string operation, engine::Component* target, std::vector<engine::Value> args,
                              engine::Vec2 size) {
    // Has to run before operation is moved into wire_button below. An operation "Shop.Buy" without
    // a name gives a button called "Buy".
    if (name.empty()) name = operation_short_name(operation);
    engine::Button& b = button(parent, std::move(name), std::move(label_text), position, size);
    wire_button(b, std::move(operation), target, std::move(args));
    return b;
}

// The image is drawn only in part, along the horizontal; the rectangle keeps its full size and
// fill sets how much of it shows.
engine::Image& filled_bar(engine::SceneObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                          float fill, engine::Vec4 colour) {
    auto& image          = rect(parent, std::move(name), position, size).add<engine::Image>();
    image.type           = engine::ImageType::filled;
    image.fill_method    = engine::FillMethod::horizontal;
    image.colour         = colour;
    image.raycast_target = false;
    image.set_fill_amount(fill);
    return image;
}

engine::Slider& slider(engine::SceneObject& parent, std::string name, engine::Vec2 position, float value) {
    engine::SceneObject& object = rect(parent, std::move(name), position, {360, 32});
    object.add<engine::Image>().colour = {0.3f, 0.3f, 0.35f, 1};
    auto&                s    = object.add<engine::Slider>();
    engine::SceneObject& fill = stretched(object, "fill");
    fill.add<engine::Image>().colour = kButtonColour;
    // The fill rectangle is attached before the value is set, so the slider already has its bar
    // when the starting value arrives. That value is set without notifying, because it is not a
    // choice by the player.
    s.fill_rect = fill.get<engine::UiRect>();
    s.set_value_without_notify(value);
    return s;
}

engine::TextInput& text_input(engine::SceneObject& parent, std::string name, std::string hint, engine::Vec2 position,
                              engine::Vec2 size) {
    engine::SceneObject& object = rect(parent, std::move(name), position, size);
    object.add<engine::Image>().colour = {0.95f, 0.95f, 0.95f, 1};
    auto&         input     = object.add<engine::TextInput>();
    // The typed text and the hint are two texts of the same size in the same place. Both get dark
    // colours in place of the light-on-dark default, as the field is nearly white, and neither
    // catches touches, which leaves them to the field's background.
    engine::Text& shown     = text(object, "Text", "", {0, 0}, size, 26);
    shown.colour            = {0.1f, 0.1f, 0.1f, 1};
    engine::Text& hint_text = text(object, "Placeholder", std::move(hint), {0, 0}, size, 26);
    hint_text.colour        = {0.5f, 0.5f, 0.5f, 1};
    input.text_component    = shown;
    input.placeholder       = hint_text;
    return input;
}

// Keeps what follows the last dot: "a.b.Open" gives "Open". A name without a dot comes back whole,
// and one ending in a dot gives an empty string.
std::string operation_short_name(const std::string& operation) {
    auto dot = operation.rfind('.');
    return dot == std::string::npos ? operation : operation.substr(dot + 1);
}

}  // namespace scenes::ui
