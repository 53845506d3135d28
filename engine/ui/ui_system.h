#pragma once
// The user-interface service of one app run: the screen size, the UI font, the live canvases,
// the draw order, and the pointer dispatch in step 4 of the frame.
//
// Dispatch, per pointer (the mouse and each touch), each frame:
//   1. the hit is the topmost live raycast-target graphic whose screen box holds the pointer;
//   2. enter/exit go to the nearest enter receiver above the hit when it changes;
//   3. a press sends down to the nearest down receiver and remembers the nearest click receiver;
//      a press anywhere ends the editing of a focused text input that was not pressed;
//   4. while held, the pressed receiver gets drags when the pointer moves;
//   5. a release sends up to the pressed receiver, and click when the click receiver under the
//      pointer is the remembered one. A press and its release within one frame (a quick tap, as
//      phones deliver them) send down that frame and the release the next, so what holds while
//      pressed (a pedal, a trigger) holds for a frame.
// A hit graphic with no receiver above it swallows the press (a backdrop blocks what is below).
// A screen reservation (see below) lies over every canvas: a press on it goes to its owner and
// nothing under it sees the pointer.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/font.h"
#include "engine/ui/pointer_receiver.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class Graphic;
class TextInput;

// One pointer's state this frame, as the input service reports it.
struct PointerSample {
    int  id = -1;              // -1 the mouse, otherwise a touch id
    Vec2 position{0, 0};       // screen pixels, origin bottom left
    bool held     = false;
    bool pressed  = false;     // went down this frame
    bool released = false;     // went up this frame
};

// Which edge of the screen a reservation holds; centre ones float over the middle.
enum class ReservedEdge { top, bottom, centre };

// A part of the screen that something drawn over the user interface holds (an ad banner): safe
// areas lay their contents out around it, and a press on it goes to `pressed`, never below.
struct ScreenReservation {
    UiBox                 screen_box;              // screen pixels, origin bottom left
    ReservedEdge          edge = ReservedEdge::top;
    std::string           name;                    // what it is, for checks and logs ("top banner")
    std::function<void()> pressed;                 // the owner's answer to a press on it
};

// A graphic in draw order with its box on the screen.
struct DrawItem {
    Graphic* graphic = nullptr;
    bool     on_rect = false;   // graphics without a rect are drawn nowhere and take no pointer
    UiBox    screen_box;
};

// An object the draw list was built from, as it was then. Of its transform only the scale
// places rects (the drawing ignores a UI object's position and turn). The placement it was laid
// out in and the spans its subtree took let a moved rect be placed again in place.
struct WatchedObject {
    Ref<SceneObject>   object;
    const SceneObject* address  = nullptr;   // for finding the entry; `object` says whether it lives
    Vec3               scale{1, 1, 1};
    std::size_t        children = 0;
    bool               active   = false;
    RectPlacement      parent;
    std::size_t        first_item  = 0;   // its subtree's draw items: [first_item, items_end)
    std::size_t        items_end   = 0;
    std::size_t        subtree_end = 0;   // its subtree's watched entries end here
    const UiRect*      rect        = nullptr;   // the rect it was placed by, if any
    unsigned long long components  = 0;         // its components' version then
    float              scale_factor = 1;        // its canvas's screen pixels per unit then
};

// What the screen canvases' picture depends on besides the draw list: the graphic under the
// pointer (a button under it is tinted, darker while held) and the caret of the focused input.
struct ScreenLook {
    unsigned long long list_version = 0;
    const Graphic*     hovered      = nullptr;
    bool               held         = false;   // only while something is hovered
    const TextInput*   focused      = nullptr;
    bool               caret_shown  = false;   // blinks twice a second

    bool operator==(const ScreenLook&) const = default;
};

// How the 3D view is seen, for placing world canvases: the camera's view and projection and its
// viewport in screen pixels.
struct WorldView {
    Mat4  view{1};
    Mat4  projection{1};
    UiBox viewport;
};

class UiSystem : public FrameSystem {
public:
    static constexpr Vec2 kHeadlessScreen{1280, 720};

    UiSystem();

    Vec2 screen_size() const { return screen_size_; }
    // The platform reports the window's size; sizes below one pixel are refused with an error.
    void set_screen_size(const Vec2& size);

    const Font& font() const { return *font_; }

    // Where the reservations come from (the ad SDK installs itself here); read once per use, so
    // they follow what is shown at the moment.
    void set_reservation_source(std::function<std::vector<ScreenReservation>()> source);
    std::vector<ScreenReservation> reservations() const;
    // The reservation under a screen point, if any.
    std::optional<ScreenReservation> reservation_at(const Vec2& screen_point) const;

    // Where the pointers come from (the input service installs itself here).
    void set_pointer_source(std::function<std::vector<PointerSample>()> source);

    // Canvases register while enabled.
    void add_canvas(Canvas& canvas);
    void remove_canvas(Canvas& canvas);
    unsigned long long next_enable_order() { return ++enable_counter_; }

    // Live graphics of every root screen canvas, bottom first. The list is kept between frames
    // and built again only when something it depends on changed: a component's drawn value
    // (UiField), a UI component enabled or disabled, an object's activity, children or scale
    // under a canvas, the screen size, the canvases or the screen reservations.
    const std::vector<DrawItem>& draw_list() const;
    // Counts the builds of the draw list.
    unsigned long long draw_list_version() const { return list_version_; }
    // Something the draw list depends on changed (UiField and the components' hooks call this).
    void mark_changed() { dirty_ = true; }
    // Only a live rect's placement values changed: its subtree's boxes are placed again in the
    // kept list (a crosshair that follows the aim does not rebuild the whole list).
    void mark_placed(const UiRect& rect);
    // The screen canvases' look for a pointer (x < 0: no pointer) at a real time.
    ScreenLook screen_look(const Vec2& pointer, bool held, double real_time) const;
    // Live graphics of the root world canvases as `view` sees them, the farthest canvas first;
    // canvases behind the camera or beyond its clip planes are left out.
    std::vector<DrawItem> world_draw_list(const WorldView& view) const;
    std::vector<Graphic*> graphics_in_draw_order() const;
    // The topmost graphic taking the pointer at a screen point, or null (also under a reservation).
    Graphic* target_at(const Vec2& screen_point) const;
    // The same without looking at the reservations (what the drawing tints as hovered).
    Graphic* topmost_at(const Vec2& screen_point) const;

    // Text entry: the focused input receives typed text; the platform forwards its text events.
    TextInput* focused_input() const { return focused_.get(); }
    void       focus(TextInput* input);   // ends the editing of the previous one
    void       type_text(std::string_view utf8);
    void       erase_back();
    void       submit();                  // ends the editing of the focused input

    void input_step() override;

private:
    struct PointerTrack {
        int                 id = -1;
        Ref<SceneObject>    hovered;
        Ref<SceneObject>    pressed;       // received down
        Ref<SceneObject>    click_target;  // click receiver at the press
        Vec2                last_position{0, 0};
        bool                seen = false;
        std::optional<PointerSample> release_due;  // a quick tap's release, for the next frame
    };

    void          dispatch(const PointerSample& sample);
    void          release_due_taps();
    const std::vector<ScreenReservation>& step_reservations();
    Graphic*      hit_at(const Vec2& screen_point, const ScreenReservation** reserved = nullptr);
    void          update_hover(PointerTrack& track, SceneObject* hit_object, const PointerSample& s);
    void          press(PointerTrack& track, SceneObject* hit_object, const PointerSample& s);
    void          release(PointerTrack& track, SceneObject* hit_object, const PointerSample& s);
    void          drop(PointerTrack& track);
    static void   guarded_reservation_press(const ScreenReservation& r);
    PointerTrack& track_of(int id);

    static SceneObject* receiver_object(SceneObject* from, PointerEventKind kind);
    static std::vector<Ref<PointerReceiver>> receivers_on(SceneObject& o, PointerEventKind kind);
    void                send(SceneObject* to, PointerEventKind kind, const PointerSample& s);
    void                drag(SceneObject* pressed, const PointerSample& s);

    struct ReservationSeen {
        UiBox        box;
        ReservedEdge edge;
    };
    static Graphic* topmost_in(const std::vector<DrawItem>& items, const Vec2& screen_point);
    const std::vector<DrawItem>& kept_draw_list(const std::vector<ScreenReservation>& reserved) const;
    bool list_out_of_date(const std::vector<ScreenReservation>& reserved) const;
    bool watched_objects_moved() const;
    bool reservations_moved(const std::vector<ScreenReservation>& now) const;
    void build_draw_list() const;
    void place_moved_rects() const;
    bool place_again(const SceneObject& object) const;

    Vec2                                        screen_size_ = kHeadlessScreen;
    std::unique_ptr<Font>                       font_;
    std::function<std::vector<PointerSample>()> pointer_source_;
    std::function<std::vector<ScreenReservation>()> reservation_source_;
    std::vector<Ref<Canvas>>                    canvases_;
    unsigned long long                          enable_counter_ = 0;
    Ref<TextInput>                              focused_;
    std::vector<PointerTrack>                   tracks_;
    // The reservations as the pointer dispatch of this frame reads them: fetched once, and again
    // after anything was sent (a listener may show or hide what reserves the screen).
    std::vector<ScreenReservation>              step_reservations_;
    bool                                        step_reservations_fresh_ = false;
    mutable std::vector<DrawItem>               draw_list_;
    mutable std::vector<WatchedObject>          watched_;
    mutable std::vector<ReservationSeen>        reservations_seen_;
    mutable std::vector<Ref<UiRect>>            moved_rects_;
    mutable bool                                dirty_        = true;
    mutable unsigned long long                  list_version_ = 0;
};

UiSystem& ui();
UiSystem& ui(Engine& engine);
void      install_ui(Engine& engine);

}  // namespace engine
