#include "engine/ui/layout_check.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

constexpr float kTolerance  = 0.5f;   // pixels: rounding at a box's edge is no overlap
constexpr float kCoverAlpha = 0.85f;  // an image at least this opaque hides what is under it

bool overlaps(const UiBox& a, const UiBox& b) {
    const Vec2 low  = glm::max(a.min, b.min);
    const Vec2 high = glm::min(a.max(), b.max());
    return high.x - low.x > kTolerance && high.y - low.y > kTolerance;
}

bool inside(const UiBox& box, const Vec2& screen) {
    return box.min.x >= -kTolerance && box.min.y >= -kTolerance && box.max().x <= screen.x + kTolerance &&
           box.max().y <= screen.y + kTolerance;
}

// Where a text's characters stand inside its rect: its measured lines, placed as it aligns them.
UiBox text_extent(const Text& t, const UiBox& rect_box, float scale) {
    const Vec2 size = glm::min(rect_box.size, Vec2(t.preferred_width(), t.preferred_height()) * scale);
    const int  a    = int(t.alignment);
    const float column = float(a % 3) * 0.5f;     // left, centre, right
    const float row    = 1.0f - float(a / 3) * 0.5f;  // upper, middle, lower (y grows upwards)
    return {rect_box.min + (rect_box.size - size) * Vec2(column, row), size};
}

// What the element is to a player, or empty when it shows nothing that the rule covers.
std::string kind_of(const Graphic& g) {
    if (!(g.colour->a > 0.01f)) return {};
    if (const auto* t = dynamic_cast<const Text*>(&g)) return t->displayed_text().empty() ? std::string{} : "text";
    if (g.object().get<Button>()) return "button";
    if (const auto* i = dynamic_cast<const Image*>(&g); i && i->type == ImageType::filled) return "bar";
    return {};
}

bool contains(const UiBox& outer, const UiBox& inner) {
    return inner.min.x >= outer.min.x - kTolerance && inner.min.y >= outer.min.y - kTolerance &&
           inner.max().x <= outer.max().x + kTolerance && inner.max().y <= outer.max().y + kTolerance;
}

// A plain, nearly opaque image drawn later over the whole box (a loading cover, a dialog's
// backdrop) hides what lies under it from the player.
bool hidden_by_later(const std::vector<DrawItem>& items, std::size_t index, const UiBox& box) {
    for (std::size_t j = index + 1; j < items.size(); ++j) {
        const auto* image = dynamic_cast<const Image*>(items[j].graphic);
        if (image && items[j].on_rect && image->type == ImageType::simple && image->colour->a >= kCoverAlpha &&
            contains(items[j].screen_box, box))
            return true;
    }
    return false;
}

}  // namespace

std::string object_path(const SceneObject& object) {
    std::string path = object.name;
    for (const SceneObject* o = object.parent(); o; o = o->parent()) path = o->name + "/" + path;
    return path;
}

std::vector<std::string> layout_problems(const UiSystem& ui) {
    const Vec2 screen = ui.screen_size();
    const auto reserved = ui.reservations();
    std::vector<std::string> problems;
    const std::vector<DrawItem> items = ui.draw_list();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.on_rect) continue;
        const std::string kind = kind_of(*item.graphic);
        if (kind.empty()) continue;
        UiBox box = item.screen_box;
        std::string name = kind + " '" + object_path(item.graphic->object()) + "'";
        if (const auto* t = dynamic_cast<const Text*>(item.graphic)) {
            const float scale = item.screen_box.size.x / std::max(1e-3f, t->object().get<UiRect>()->placement().size.x);
            box  = text_extent(*t, item.screen_box, scale);
            name += " ('" + t->displayed_text() + "')";
        }
        if (!(box.size.x > 0 && box.size.y > 0) || hidden_by_later(items, i, box)) continue;
        if (!inside(box, screen)) problems.push_back(name + " leaves the window");
        for (const ScreenReservation& r : reserved)
            if (overlaps(box, r.screen_box)) problems.push_back(name + " lies under the " + r.name);
    }
    return problems;
}

}  // namespace engine
