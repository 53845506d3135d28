#pragma once
// Small helpers for assembling user interfaces in code: a canvas, panels, texts, buttons wired to
// registered operations, filled bars, sliders and text entries. Positions and sizes are canvas
// units (1280 x 720) relative to the centre of the parent's rect unless a helper says otherwise.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/operations.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_rect.h"

namespace scenes::ui {

inline const engine::Vec4 kPanelColour{0.08f, 0.09f, 0.12f, 0.92f};
// A screen that stands in for the view behind it: opaque, so no edge of that view shows through.
inline const engine::Vec4 kScreenColour{0.08f, 0.09f, 0.12f, 1};
inline const engine::Vec4 kButtonColour{0.20f, 0.45f, 0.85f, 1};
inline const engine::Vec4 kTextColour{1, 1, 1, 1};

// The name of entry `i` of a listed field, as the scene's lookups spell it: "players[2]".
std::string indexed(const std::string& field, int i);

// A root object with a canvas (and its rect) over the whole screen.
engine::SceneObject& canvas(engine::Scene& scene, std::string name, int sort_order = 0);

// A rect child placed at `position` with `size`.
engine::SceneObject& rect(engine::SceneObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size);
// A rect child stretched over its parent.
engine::SceneObject& stretched(engine::SceneObject& parent, std::string name);

// A child over the parent that keeps its contents clear of the banners the screen shows: the
// contents are laid out at `design` canvas units and scaled down, never up, to the free region.
engine::SceneObject& safe_area(engine::SceneObject& parent, std::string name = "safe area",
                               engine::SafeRegion region = engine::SafeRegion::between_banners,
                               engine::Vec2 design = {1280, 720});

// A full-parent panel with a backdrop image; `shown` sets its first active state.
engine::SceneObject& panel(engine::SceneObject& parent, std::string name, bool shown = true,
                           engine::Vec4 colour = kPanelColour);
// A picture (an image with a picture name) of a given size.
engine::Image& picture(engine::SceneObject& parent, std::string name, std::string picture_name, engine::Vec2 position,
                       engine::Vec2 size, engine::Vec4 colour = {1, 1, 1, 1});
// A picture stretched over its parent that lets presses through: a screen's backdrop, which covers a
// tall or wide screen evenly whatever its shape.
engine::Image& backdrop(engine::SceneObject& parent, std::string name, std::string picture_name,
                        engine::Vec4 colour = {1, 1, 1, 1});

engine::Text& text(engine::SceneObject& parent, std::string name, std::string content, engine::Vec2 position,
                   engine::Vec2 size = {400, 60}, int font_size = 28);

// A button with a label child; an empty label makes none, so the caller decides child 0.
engine::Button& button(engine::SceneObject& parent, std::string name, std::string label, engine::Vec2 position,
                       engine::Vec2 size = {240, 64});
// The label child of a button made later (after the children that must come first).
engine::Text& label(engine::Button& button, std::string content);
// A button wired to a registered operation (see scenes::wire_button); named after the operation
// when `name` is empty ("acpect1").
engine::Button& action_button(engine::SceneObject& parent, std::string name, std::string label, engine::Vec2 position,
                              std::string operation, engine::Component* target = nullptr,
                              std::vector<engine::Value> args = {}, engine::Vec2 size = {240, 64});

// A horizontally filled bar at `fill`.
engine::Image& filled_bar(engine::SceneObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                          float fill, engine::Vec4 colour = {0.2f, 0.85f, 0.3f, 1});

engine::Slider& slider(engine::SceneObject& parent, std::string name, engine::Vec2 position, float value);

// A text entry with its shown text and a hint; returns the entry.
engine::TextInput& text_input(engine::SceneObject& parent, std::string name, std::string hint, engine::Vec2 position,
                              engine::Vec2 size = {420, 60});

// The operation's name after its component ("Loading_to_menu_.close" gives "close").
std::string operation_short_name(const std::string& operation);

}  // namespace scenes::ui
