/*
 * Keeps the list of graphics to draw with their screen boxes, and turns pointer samples and typed
 * text into events for components. The list is kept between calls: a change of structure builds it
 * anew, while moved rects only have their boxes written over, using the watched objects noted
 * during the last build. Pointer hits are tested against this same list from its end, so what is
 * drawn last is hit first. input_step() drives the pointers, with one track for each pointer id
 * holding what it hovers and pressed. Listeners may change nearly anything, so objects are held by
 * Ref and reservations are asked for again after each event.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_rect.h"

namespace engine {

UiSystem::UiSystem() : font_(std::make_unique<Font>()) {}

void UiSystem::set_screen_size(const Vec2& size) {
    // Written as a negated test so that a NaN size is refused too.
    if (!(size.x >= 1 && size.y >= 1)) {
        log_error("UI screen size " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                  " refused; it stays " + std::to_string(screen_size_.x) + "x" + std::to_string(screen_size_.y));
        return;
    }
    if (size == screen_size_) return;
    screen_size_ = size;
    mark_changed();
}

void UiSystem::set_pointer_source(std::function<std::vector<PointerSample>()> source) {
    pointer_source_ = std::move(source);
}

void UiSystem::set_reservation_source(std::function<std::vector<ScreenReservation>()> source) {
    reservation_source_ = std::move(source);
}

std::vector<ScreenReservation> UiSystem::reservations() const {
    return reservation_source_ ? reservation_source_() : std::vector<ScreenReservation>{};
}

// Where reservations overlap, the first in the source's order wins, as in hit_at().
std::optional<ScreenReservation> UiSystem::reservation_at(const Vec2& screen_point) const {
    for (ScreenReservation& r : reservations())
        if (r.screen_box.contains(screen_point)) return std::move(r);
    return std::nullopt;
}

void UiSystem::add_canvas(Canvas& canvas) {
    // Removing first keeps a canvas listed once; adding it again moves it to the end.
    remove_canvas(canvas);
    canvases_.emplace_back(canvas);
    mark_changed();
}

void UiSystem::remove_canvas(Canvas& canvas) {
    // References to canvases that are gone are swept out along with the given one.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
    mark_changed();
}

namespace {

UiSystem* ui_system_of(const Component& owner) {
    // A component not yet live falls back to the current engine. With no engine or no UI service
    // the result is null, and the callers then do nothing.
    Engine* engine = owner.is_live() ? &owner.engine() : Engine::current_or_null();
    return engine ? engine->service<UiSystem>() : nullptr;
}

}  // namespace

void ui_look_changed(const Component& owner) {
    UiSystem* system = ui_system_of(owner);
    if (!system) return;
    // A live rect's values move boxes only; which graphics are drawn stays the same.
    if (const auto* rect = dynamic_cast<const UiRect*>(&owner); rect && rect->is_live()) system->mark_placed(*rect);
    else system->mark_changed();
}

void ui_structure_changed(const Component& owner) {
    if (UiSystem* system = ui_system_of(owner)) system->mark_changed();
}

// Each rect is noted once, however many of its fields are written, so it is placed again once at
// the next use of the list.
void UiSystem::mark_placed(const UiRect& rect) {
    for (const Ref<UiRect>& r : moved_rects_)
        if (r.get() == &rect) return;
    moved_rects_.emplace_back(const_cast<UiRect&>(rect));
}

// ---------------------------------------------------------------- draw order

namespace {

// Depth-first over a root canvas, placing each rect once from its parent's placement; with
// `seen`, every object visited is noted as it is.
struct Walk {
    // Pixels for each canvas unit.
    float                  scale_factor;
    std::vector<DrawItem>& out;
    Vec2                   screen_origin{0, 0};  // where the canvas's bottom-left corner lands
    // Null for world canvases, whose lists are built on each call and not watched.
    std::vector<WatchedObject>* seen = nullptr;

    void visit(SceneObject& o, const RectPlacement& parent) {
        // An index, not a reference: visiting the children appends to the same vector and may move
        // its entries.
        const std::size_t entry = seen ? seen->size() : 0;
        if (seen)
            seen->push_back({Ref<SceneObject>(o), &o, o.transform.local_scale(), o.children().size(), o.active_self(),
                             parent, out.size(), out.size(), entry + 1, nullptr, o.components_version(),
                             scale_factor});
        // An inactive object is noted above but not entered, so its activation can be noticed
        // later while nothing below it is drawn.
        if (o.active_self()) place(o, parent, entry);
        if (seen) {
            (*seen)[entry].items_end   = out.size();
            (*seen)[entry].subtree_end = seen->size();
        }
    }

    // An object's own graphics go into the list before those of its children, so children are
    // drawn over their parent. place_again() relies on this order to tell the two apart.
    void place(SceneObject& o, const RectPlacement& parent, std::size_t entry) {
        const UiRect*       r     = o.get<UiRect>();
        const RectPlacement here  = r ? r->placement_in(parent) : parent;
        const UiBox         box   = here.box();
        if (seen) (*seen)[entry].rect = r;
        // A world canvas is a rect of its world size even without a UiRect of its own.
        const Canvas* world = o.get<Canvas>();
        // A graphic without a rect on its object is still listed with the parent's box, but
        // topmost_in() passes over it, so it takes no pointer.
        const bool    on_rect = r != nullptr || (world && world->in_world && world->is_live());
        for (auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->is_live())
                out.push_back({g, on_rect, screen_box(box)});
        for (auto& child : o.children()) visit(*child, here);
    }

    UiBox screen_box(const UiBox& box) const { return {screen_origin + box.min * scale_factor, box.size * scale_factor}; }
};

// A world canvas seen through a view: its screen box, and its distance for ordering.
struct WorldPlacement {
    UiBox box;
    float distance = 0;
};

// Projects a view-space point to screen pixels; empty when it lies outside the clip volume's depth.
std::optional<Vec2> to_screen(const WorldView& view, const Vec4& in_view) {
    const Vec4 clip = view.projection * in_view;
    // A point with w at or near zero or below lies behind the viewer, and dividing by it would
    // give a meaningless position. The negated test refuses NaN as well.
    if (!(clip.w > 1e-5f) || clip.z < -clip.w || clip.z > clip.w) return std::nullopt;
    // Maps -1..1 to 0..1: x / w = 0.5 and y / w = -0.5 give (0.75, 0.25), which in a viewport of
    // 800x600 at the origin is pixel (600, 150).
    const Vec2 unit(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f);
    return view.viewport.min + unit * view.viewport.size;
}

// The canvas faces the viewer: its corners are offset from its centre in view space. An empty
// canvas is not placed.
std::optional<WorldPlacement> place_in_view(const Canvas& c, const WorldView& view) {
    const Vec2 size = c.size();
    // world_draw_list() divides by this width, so it must not be zero.
    if (!(size.x > 0 && size.y > 0)) return std::nullopt;
    const Vec4 centre = view.view * Vec4(c.transform().position(), 1);
    const Vec2 half   = size * 0.5f;
    // Two opposite corners are enough because the canvas stays parallel to the view plane. If
    // either falls outside the depth range, the whole canvas is left out.
    const auto low    = to_screen(view, centre + Vec4(-half.x, -half.y, 0, 0));
    const auto high   = to_screen(view, centre + Vec4(half.x, half.y, 0, 0));
    if (!low || !high || !std::isfinite(low->x + low->y + high->x + high->y)) return std::nullopt;
    // Minimum and absolute difference keep the box's size positive even when the projection flips
    // an axis.
    return WorldPlacement{{glm::min(*low, *high), glm::abs(*high - *low)}, glm::length(Vec3(centre))};
}

}  // namespace

std::vector<DrawItem> UiSystem::world_draw_list(const WorldView& view) const {
    std::vector<std::pair<const Canvas*, WorldPlacement>> seen;
    for (const Ref<Canvas>& c : canvases_)
        if (c && c->is_live() && c->in_world && c->is_root())
            if (auto placed = place_in_view(*c, view)) seen.emplace_back(c.get(), *placed);
    // Farthest first, so that nearer canvases are drawn over those behind them; at equal distance
    // the order in canvases_ stays.
    std::stable_sort(seen.begin(), seen.end(),
                     [](const auto& a, const auto& b) { return a.second.distance > b.second.distance; });
    std::vector<DrawItem> out;
    for (const auto& [c, placed] : seen) {
        const Vec2 size = c->size();
        // The width alone sets the scale: a canvas 4 units wide that covers 200 pixels gives 50
        // pixels for each unit.
        Walk{placed.box.size.x / size.x, out, placed.box.min}.visit(c->object(), {size, {0, 0}, {1, 1}});
    }
    return out;
}

const std::vector<DrawItem>& UiSystem::draw_list() const { return kept_draw_list(reservations()); }

const std::vector<DrawItem>& UiSystem::kept_draw_list(const std::vector<ScreenReservation>& reserved) const {
    // A full build places every rect in the list, so the moved ones need separate work only when
    // the list is otherwise current.
    if (list_out_of_date(reserved)) build_draw_list();
    else if (!moved_rects_.empty()) place_moved_rects();
    return draw_list_;
}

void UiSystem::place_moved_rects() const {
    std::vector<Ref<UiRect>> moved;
    moved.swap(moved_rects_);
    for (const Ref<UiRect>& r : moved)
        if (r && !place_again(r->object())) {
            // The build raises list_version_ itself and covers the remaining moved rects, hence
            // the return before the increment below.
            build_draw_list();
            return;
        }
    ++list_version_;
}

// Places the subtree of `object` again from the placement it was laid out in, with the rects it
// was laid out by, and writes its boxes over the kept ones; false when the subtree no longer
// matches what the list holds (an object gone or changed in activity, children or components).
// An object the list was not built from (under a hidden parent, in no screen canvas) has nothing
// to place.
bool UiSystem::place_again(const SceneObject& object) const {
    // Address and reference must both match: a new object may sit at the address of one that is
    // gone.
    const auto at = std::find_if(watched_.begin(), watched_.end(), [&](const WatchedObject& w) {
        return w.address == &object && w.object.get() == &object;
    });
    if (at == watched_.end()) return true;
    const std::size_t top = std::size_t(at - watched_.begin());
    // The whole subtree is checked before any box is written. The component version matters
    // because the second loop uses the noted rect without looking it up again.
    for (std::size_t i = top; i < at->subtree_end; ++i) {
        const WatchedObject& w = watched_[i];
        const SceneObject*   o = w.object.get();
        if (!o || o->active_self() != w.active || o->children().size() != w.children ||
            o->components_version() != w.components)
            return false;
    }
    // Entries run depth first, so a parent is placed before its children read its placement.
    for (std::size_t i = top; i < at->subtree_end; ++i) {
        const WatchedObject& w = watched_[i];
        if (!w.active) continue;
        // The noted parent placement spares the climb to the canvas; the loop below refreshes it
        // for the children before their turn comes.
        const RectPlacement here = w.rect ? w.rect->placement_in(w.parent) : w.parent;
        const UiBox         box  = here.box();
        // No screen origin is added, since watched objects come only from screen canvases, which
        // are walked with an origin of (0, 0).
        const UiBox on_screen{box.min * w.scale_factor, box.size * w.scale_factor};
        std::size_t own_items_end = w.items_end;
        // Jumps from one direct child to the next by skipping each child's subtree. The object's
        // own items end where the first child's begin: with first_item 0, items_end 5 and a first
        // child starting at 2, items 0 and 1 are its own.
        for (std::size_t child = i + 1; child < w.subtree_end; child = watched_[child].subtree_end) {
            watched_[child].parent = here;
            own_items_end          = std::min(own_items_end, watched_[child].first_item);
        }
        for (std::size_t item = w.first_item; item < own_items_end; ++item) draw_list_[item].screen_box = on_screen;
    }
    return true;
}

bool UiSystem::list_out_of_date(const std::vector<ScreenReservation>& reserved) const {
    // The reservations are compared first so that their copy is always current.
    const bool moved = reservations_moved(reserved);
    return dirty_ || moved || watched_objects_moved();
}

// Compares activity, child count and local scale with what was noted at the last build. It runs on
// each request for a list that is not yet known to be out of date, so its cost grows with the
// number of watched objects.
bool UiSystem::watched_objects_moved() const {
    for (const WatchedObject& w : watched_) {
        const SceneObject* o = w.object.get();
        if (!o || o->active_self() != w.active || o->children().size() != w.children ||
            o->transform.local_scale() != w.scale)
            return true;
    }
    return false;
}

// Compares count, edge and box in order; a reservation that changes only its name or its press
// handler leaves the list current. The kept copy is replaced as soon as a difference is found, so
// the same change is reported once.
bool UiSystem::reservations_moved(const std::vector<ScreenReservation>& now) const {
    bool moved = now.size() != reservations_seen_.size();
    for (std::size_t i = 0; !moved && i < now.size(); ++i)
        moved = now[i].edge != reservations_seen_[i].edge || now[i].screen_box.min != reservations_seen_[i].box.min ||
                now[i].screen_box.size != reservations_seen_[i].box.size;
    if (moved) {
        reservations_seen_.clear();
        for (const ScreenReservation& r : now) reservations_seen_.push_back({r.screen_box, r.edge});
    }
    return moved;
}

void UiSystem::build_draw_list() const {
    dirty_ = false;
    // Every listed rect is placed from its current values below, so earlier moves need no second
    // pass.
    moved_rects_.clear();
    ++list_version_;
    draw_list_.clear();
    watched_.clear();
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& c : canvases_)
        if (c && c->is_live() && !c->in_world && c->is_root()) roots.push_back(c.get());
    // Higher sort_order is drawn later and so on top; equal ones go by the order in which they
    // were enabled.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sort_order != b->sort_order ? a->sort_order < b->sort_order : a->enable_order() < b->enable_order();
    });
    for (Canvas* c : roots)
        Walk{c->scale_factor(), draw_list_, {0, 0}, &watched_}.visit(c->object(), {c->size(), {0, 0}, {1, 1}});
}

ScreenLook UiSystem::screen_look(const Vec2& pointer, bool held, double real_time) const {
    ScreenLook look;
    // Must come before list_version_ is read, since bringing the list up to date may raise the
    // version.
    const std::vector<DrawItem>& items = draw_list();
    look.list_version = list_version_;
    // A negative x stands for no pointer. Reservations are not considered here, unlike in
    // target_at().
    look.hovered      = pointer.x < 0 ? nullptr : topmost_in(items, pointer);
    look.held         = look.hovered && held;
    look.focused      = focused_.get();
    // The caret blinks once a second: at 12.3 the remainder 0.3 shows it, at 12.7 it is hidden.
    look.caret_shown  = look.focused && std::fmod(real_time, 1.0) < 0.5;
    return look;
}

std::vector<Graphic*> UiSystem::graphics_in_draw_order() const {
    std::vector<Graphic*> out;
    for (const DrawItem& item : draw_list()) out.push_back(item.graphic);
    return out;
}

Graphic* UiSystem::target_at(const Vec2& screen_point) const {
    if (reservation_at(screen_point)) return nullptr;
    return topmost_at(screen_point);
}

Graphic* UiSystem::topmost_at(const Vec2& screen_point) const { return topmost_in(draw_list(), screen_point); }

Graphic* UiSystem::topmost_in(const std::vector<DrawItem>& items, const Vec2& screen_point) {
    // Goes backwards because later items are drawn over earlier ones.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->on_rect && it->graphic->raycast_target && it->screen_box.contains(screen_point)) return it->graphic;
    return nullptr;
}

// ---------------------------------------------------------------- text entry

void UiSystem::focus(TextInput* input) {
    // Focusing the same input again must not end its edit.
    if (focused_.get() == input) return;
    // The new focus is in place before the old input hears of it, so its listeners already see the
    // new state and may move the focus themselves. The reference guards against an input that is
    // gone.
    Ref<TextInput> previous = focused_;
    focused_                = Ref<TextInput>(input);
    if (previous) previous->edit_ended();
}

void UiSystem::type_text(std::string_view utf8) {
    if (focused_) focused_->type(utf8);
}

void UiSystem::erase_back() {
    if (focused_) focused_->erase_back();
}

void UiSystem::submit() { focus(nullptr); }

// ---------------------------------------------------------------- pointer dispatch

void UiSystem::input_step() {
    std::vector<PointerSample> samples;
    if (pointer_source_) samples = pointer_source_();
    // A track that no sample marks as seen in this step belongs to a pointer that is gone.
    for (PointerTrack& t : tracks_) t.seen = false;
    step_reservations_fresh_ = false;
    // Runs before the new samples and before unseen tracks are dropped, so a quick touch that has
    // already vanished still gets its up and its click; drop() then finds nothing pressed.
    release_due_taps();
    for (const PointerSample& s : samples) dispatch(s);
    for (PointerTrack& t : tracks_)
        if (!t.seen) drop(t);
    std::erase_if(tracks_, [](const PointerTrack& t) { return !t.seen; });
}

UiSystem::PointerTrack& UiSystem::track_of(int id) {
    for (PointerTrack& t : tracks_)
        if (t.id == id) return t;
    PointerTrack& t = tracks_.emplace_back();
    t.id            = id;
    return t;
}

// Hover is brought up to date first, then press, drag and release follow in the order the pointer
// made them. Pressed, released and held together mean release then press; pressed and released
// without held mean a tap, whose release is put off to the next step; released alone is handled at
// once.
void UiSystem::dispatch(const PointerSample& s) {
    PointerTrack& track = track_of(s.id);
    track.seen          = true;
    const ScreenReservation* reserved   = nullptr;
    Graphic*                 hit        = hit_at(s.position, &reserved);
    SceneObject*             hit_object = hit ? &hit->object() : nullptr;
    update_hover(track, hit_object, s);
    // Both edges in one frame: held afterwards means it went up, then down again.
    const bool up_first = s.pressed && s.released && s.held;
    if (up_first) release(track, hit_object, s);
    if (s.pressed) {
        // Kept by value: the press may change what the reservations are.
        std::optional<ScreenReservation> pressed_reservation;
        // The pointer refers into step_reservations_, which is filled anew once an event has been
        // sent.
        if (reserved) pressed_reservation = *reserved;
        press(track, hit_object, s);
        if (pressed_reservation && pressed_reservation->pressed) {
            step_reservations_fresh_ = false;
            guarded_reservation_press(*pressed_reservation);
        }
    }
    // The object that took the press gets the drag even when the pointer has left it; a pointer at
    // rest sends none.
    if (s.held && !s.pressed && track.pressed && s.position != track.last_position) {
        drag(track.pressed.get(), s);
    }
    // Down and up within the frame: the release waits for the next one.
    const bool tapped = s.pressed && s.released && !s.held;
    if (tapped) track.release_due = s;
    else if (s.released && !up_first) release(track, hit_object, s);
    track.last_position = s.position;
}

// The releases of last frame's quick taps, as if the pointer went up where it tapped.
void UiSystem::release_due_taps() {
    for (PointerTrack& track : tracks_) {
        if (!track.release_due) continue;
        // Copied and cleared before any event goes out, so the release is sent once.
        const PointerSample s = *track.release_due;
        track.release_due.reset();
        // Tested against the present layout: if the tapped object has moved from under the point,
        // it gets its up but no click.
        Graphic* hit = hit_at(s.position);
        release(track, hit ? &hit->object() : nullptr, s);
    }
}

const std::vector<ScreenReservation>& UiSystem::step_reservations() {
    // Asks the source once for as long as no event has been sent in this step. send(), drag() and
    // a reservation's press clear the flag, because what they call may move or remove a
    // reservation.
    if (!step_reservations_fresh_) {
        step_reservations_       = reservations();
        step_reservations_fresh_ = true;
    }
    return step_reservations_;
}

// The topmost graphic taking the pointer, or null under a reservation (given in `reserved`).
Graphic* UiSystem::hit_at(const Vec2& screen_point, const ScreenReservation** reserved) {
    const std::vector<ScreenReservation>& now = step_reservations();
    for (const ScreenReservation& r : now)
        if (r.screen_box.contains(screen_point)) {
            if (reserved) *reserved = &r;
            return nullptr;
        }
    // The list is checked against the same reservations that were just tested, so both answers
    // belong to one state.
    return topmost_in(kept_draw_list(now), screen_point);
}

void UiSystem::update_hover(PointerTrack& track, SceneObject* hit_object, const PointerSample& s) {
    SceneObject* target = receiver_object(hit_object, PointerEventKind::enter);
    // Moving between two graphics below the same receiver sends nothing, as both lead to the same
    // object.
    if (track.hovered.get() == target) return;
    if (track.hovered) send(track.hovered.get(), PointerEventKind::exit, s);
    track.hovered = Ref<SceneObject>(target);
    if (target) send(target, PointerEventKind::enter, s);
}

void UiSystem::press(PointerTrack& track, SceneObject* hit_object, const PointerSample& s) {
    SceneObject* down_target = receiver_object(hit_object, PointerEventKind::down);
    // A press on empty space or on a reservation has a null target and ends the focus too. This
    // comes before the down event, so the old input's edit ends before another input takes the
    // focus.
    if (focused_ && down_target != &focused_->object()) focus(nullptr);
    track.pressed      = Ref<SceneObject>(down_target);
    // Looked up separately from the down target, since down and click may be handled by different
    // ancestors.
    track.click_target = Ref<SceneObject>(receiver_object(hit_object, PointerEventKind::click));
    if (down_target) send(down_target, PointerEventKind::down, s);
}

void UiSystem::release(PointerTrack& track, SceneObject* hit_object, const PointerSample& s) {
    // Up goes to the object that was pressed, wherever the pointer is now.
    if (track.pressed) send(track.pressed.get(), PointerEventKind::up, s);
    SceneObject* click_target = receiver_object(hit_object, PointerEventKind::click);
    // A click needs press and release to lead to the same receiver object: pressing one button and
    // letting go over another clicks neither.
    if (click_target && track.click_target.get() == click_target) send(click_target, PointerEventKind::click, s);
    track.pressed.reset();
    track.click_target.reset();
}

// A pointer that is gone (a touch that ended without a release, a lost mouse) leaves what it
// hovered and lifts from what it pressed, without a click.
void UiSystem::drop(PointerTrack& track) {
    // There is no sample for a pointer that is gone, so its last known position is used.
    const PointerSample s{track.id, track.last_position, false, false, true};
    if (track.hovered) send(track.hovered.get(), PointerEventKind::exit, s);
    if (track.pressed) send(track.pressed.get(), PointerEventKind::up, s);
}

void UiSystem::guarded_reservation_press(const ScreenReservation& r) {
    // An exception from the handler is logged here so that the rest of the input step still runs.
    try {
        r.pressed();
    } catch (const std::exception& e) {
        log_error("A press on the " + r.name + " failed: " + e.what());
    }
}

// Climbs from the hit graphic's object to the nearest one with a live receiver for this kind, so a
// press on a label inside a button reaches the button.
SceneObject* UiSystem::receiver_object(SceneObject* from, PointerEventKind kind) {
    for (SceneObject* o = from; o; o = o->parent())
        if (!receivers_on(*o, kind).empty()) return o;
    return nullptr;
}

std::vector<Ref<PointerReceiver>> UiSystem::receivers_on(SceneObject& o, PointerEventKind kind) {
    std::vector<Ref<PointerReceiver>> out;
    for (auto& c : o.components())
        if (auto* r = dynamic_cast<PointerReceiver*>(c.get()); r && r->is_live() && r->handles(kind)) out.emplace_back(r);
    return out;
}

// Receivers are gathered first: a listener may add components or destroy the receiver.
void UiSystem::send(SceneObject* to, PointerEventKind kind, const PointerSample& s) {
    step_reservations_fresh_ = false;
    const PointerEvent e{kind, s.id, s.position};
    // Each receiver is checked again just before its call, because an earlier one may have
    // disabled or destroyed it.
    for (auto& r : receivers_on(*to, kind))
        if (r && r->is_live())
            r->engine().guarded(r->describe() + " " + std::string(pointer_event_name(kind)), [&] { r->on_pointer(e); });
}

void UiSystem::drag(SceneObject* pressed, const PointerSample& s) {
    step_reservations_fresh_ = false;
    const PointerEvent e{PointerEventKind::down, s.id, s.position};
    // Handling down is what makes a receiver eligible for drags; the event it gets also carries
    // the kind down.
    for (auto& r : receivers_on(*pressed, PointerEventKind::down))
        if (r && r->is_live()) r->engine().guarded(r->describe() + " drag", [&] { r->on_drag(e); });
}

// ---------------------------------------------------------------- service

UiSystem& ui(Engine& engine) {
    return engine.require_service<UiSystem>(install_ui);
}

UiSystem& ui() { return ui(Engine::current()); }

void install_ui(Engine& engine) {
    // Makes a repeated call harmless, so the engine gets one UI system.
    if (engine.installed_already<UiSystem>()) return;
    auto system = std::make_shared<UiSystem>();
    // One object is both the service that ui() returns and the system added to the engine.
    engine.set_service(system);
    engine.add_system(*system);
}

}  // namespace engine
