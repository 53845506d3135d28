#include "scenes/gameplay/hud_driving.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/input.h"
#include "engine/render/assets.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

namespace scenes::city_play {

namespace {

using DC = kits::vehicle::DrivingControls;

constexpr float kWheelDeadZone = 0.15f;  // share of the wheel's radius round its middle where the angle is not read
constexpr float kRepaintStep   = 1;      // degrees the wheel turns before its picture is painted again

void set_shown(const DraggedControl& c, bool on) {
    if (c.base && c.base->object().active_self() != on) c.base->object().set_active(on);
}

// Screen pixels per canvas unit of the control's base, as drawn.
float pixels_per_unit(const DraggedControl& c) {
    const float drawn = c.base->screen_box().size.x, designed = c.base->size().x;
    return designed > 0 && drawn > 0 ? drawn / designed : 1;
}

engine::Vec2 middle(const DraggedControl& c) {
    const engine::UiBox box = c.base->screen_box();
    return box.min + box.size * 0.5f;
}

// Takes a pointer that went down on the control's base, follows its holder, and lets go when that
// pointer is lifted; false while nothing holds it.
bool follow_holder(DraggedControl& c, const std::vector<engine::PointerSample>& samples) {
    c.just_taken = false;
    if (!c.base || !c.base->object().active_in_hierarchy()) {
        c.pointer = DraggedControl::kNone;
        return false;
    }
    if (!c.held()) {
        const engine::UiBox box = c.base->screen_box();
        for (const auto& s : samples)
            if (s.pressed && box.contains(s.position)) {
                c.pointer    = s.id;
                c.just_taken = true;
                break;
            }
    }
    if (!c.held()) return false;
    const auto it = std::find_if(samples.begin(), samples.end(), [&](const auto& s) { return s.id == c.pointer; });
    if (it == samples.end() || !it->held || it->released) {
        c.pointer = DraggedControl::kNone;
        return false;
    }
    c.position = it->position;
    return true;
}

void place_knob(const DraggedControl& c, const engine::Vec2& at) {
    if (c.knob) c.knob->anchored_position = at;
}

// Degrees round the middle from straight up, clockwise (to the right) positive.
float angle_round(const engine::Vec2& offset) { return glm::degrees(std::atan2(offset.x, offset.y)); }

float wrapped(float degrees) { return std::remainder(degrees, 360.0f); }

constexpr int   kPictureSize = 128;
constexpr int   kCoverage    = 4;  // samples a side per pixel, so that turned spokes keep smooth edges
constexpr float kSpokeWidth  = 10;

// Whether a point of a round picture (from its middle, in pixels, y down) is painted: a disc, or
// a wheel's rim, hub and three spokes (across the middle and down both sides), turned by `turned`
// degrees clockwise as the screen shows it.
bool round_picture_covers(const engine::Vec2& d, bool spoked, float turned) {
    const float mid = kPictureSize * 0.5f, outer = mid - 2, rim = outer - 12, hub = 14;
    const float r   = glm::length(d);
    if (r > outer) return false;
    if (!spoked || r > rim || r < hub) return true;
    for (float spoke : {90.0f, 210.0f, 330.0f}) {
        const float        a = glm::radians(spoke + turned);
        const engine::Vec2 along(std::cos(a), std::sin(a));
        if (glm::dot(d, along) > 0 && std::abs(d.x * along.y - d.y * along.x) < kSpokeWidth * 0.5f) return true;
    }
    return false;
}

void paint_round(engine::Texture& picture, bool spoked, float turned) {
    const float mid = kPictureSize * 0.5f;
    for (int y = 0; y < kPictureSize; ++y)
        for (int x = 0; x < kPictureSize; ++x) {
            int covered = 0;
            for (int sy = 0; sy < kCoverage; ++sy)
                for (int sx = 0; sx < kCoverage; ++sx) {
                    const engine::Vec2 d(float(x) + (float(sx) + 0.5f) / kCoverage - mid,
                                         float(y) + (float(sy) + 0.5f) / kCoverage - mid);
                    covered += round_picture_covers(d, spoked, turned);
                }
            picture.set_pixel(x, y, {255, 255, 255, std::uint8_t(255 * covered / (kCoverage * kCoverage))});
        }
    ++picture.revision;
}

}  // namespace

void DrivingPad::on_update() {
    if (!controls) return;
    const int type = DC::control_type();
    if (type != shown_type_) {
        let_go();
        show_controls_of(type);
        shown_type_ = type;
    }
    follow_tilt();
    follow_wheel();
    follow_stick();
}

void DrivingPad::show_controls_of(int type) {
    set_shown(left, type == kits::vehicle::kTouchButtons);
    set_shown(right, type == kits::vehicle::kTouchButtons);
    set_shown(gas, type != kits::vehicle::kJoystick);
    set_shown(brake, true);
    set_shown(tilt, type == kits::vehicle::kTilt);
    set_shown(wheel, type == kits::vehicle::kSteeringWheel);
    set_shown(stick, type == kits::vehicle::kJoystick);
}

void DrivingPad::follow_tilt() {
    if (!follow_holder(tilt, engine::input().pointer_samples())) {
        if (tilt_ != 0) controls->set_tilt(tilt_ = 0);
        place_knob(tilt, {0, 0});
        return;
    }
    const float half = tilt.base->screen_box().size.x * 0.5f;
    tilt_            = half > 0 ? std::clamp((tilt.position.x - middle(tilt).x) / half, -1.0f, 1.0f) : 0;
    controls->set_tilt(tilt_);
    place_knob(tilt, {tilt_ * tilt.base->size().x * 0.5f, 0});
}

// The wheel turns by the angle its holder sweeps round the middle, added up frame by frame so
// that a drag past the bottom keeps its direction, and stops at the lock.
void DrivingPad::follow_wheel() {
    if (!follow_holder(wheel, engine::input().pointer_samples())) {
        if (turned_ != 0) controls->set_wheel(0);
        turned_ = 0;
        place_knob(wheel, {0, wheel.base ? wheel.base->size().y * 0.4f : 0});
        turn_wheel_picture();
        return;
    }
    const engine::Vec2 offset = wheel.position - middle(wheel);
    const float        radius = wheel.base->screen_box().size.x * 0.5f;
    if (glm::length(offset) > radius * kWheelDeadZone) {
        const float angle = angle_round(offset);
        if (!wheel.just_taken) turned_ = std::clamp(turned_ + wrapped(angle - last_angle_), -wheel_lock, wheel_lock);
        last_angle_ = angle;
    }
    controls->set_wheel(wheel_value());
    const float rim = wheel.base->size().y * 0.4f, t = glm::radians(turned_);
    place_knob(wheel, {rim * std::sin(t), rim * std::cos(t)});
    turn_wheel_picture();
}

// The picture is painted again only when the wheel has turned far enough for it to show.
void DrivingPad::turn_wheel_picture() {
    if (!wheel_picture || std::abs(turned_ - painted_turn_) < kRepaintStep) return;
    paint_round(*wheel_picture, true, turned_);
    painted_turn_ = turned_;
}

void DrivingPad::follow_stick() {
    if (!follow_holder(stick, engine::input().pointer_samples())) {
        if (stick_ != engine::Vec2(0, 0)) controls->set_joystick(stick_ = {0, 0});
        place_knob(stick, {0, 0});
        return;
    }
    engine::Vec2 push = (stick.position - middle(stick)) / std::max(1e-3f, pixels_per_unit(stick) * stick_reach);
    if (glm::length(push) > 1) push = glm::normalize(push);
    stick_ = push;
    controls->set_joystick(stick_);
    place_knob(stick, stick_ * stick_reach);
}

// Nothing stays pressed once the controls go: a pedal held as the car was left would otherwise
// still be down when they come back.
void DrivingPad::let_go() {
    for (DraggedControl* c : {&tilt, &wheel, &stick}) c->pointer = DraggedControl::kNone;
    tilt_   = 0;
    turned_ = 0;
    stick_  = {0, 0};
    if (!controls) return;
    controls->press_gas(false);
    controls->press_brake(false);
    controls->press_left(false);
    controls->press_right(false);
    controls->set_tilt(0);
    controls->set_wheel(0);
    controls->set_joystick({0, 0});
}

namespace {

// A round picture shared by name for the run: a disc, or the wheel as it stands unturned.
std::shared_ptr<engine::Texture> round_picture(const std::string& name, bool spoked) {
    if (auto kept = engine::assets().texture(name)) {
        if (spoked) paint_round(*kept, true, 0);  // a wheel left turned by an earlier visit
        return kept;
    }
    auto picture = std::make_shared<engine::Texture>(name, kPictureSize, kPictureSize, engine::Rgba8{0, 0, 0, 0});
    paint_round(*picture, spoked, 0);
    return engine::assets().add_texture(picture);
}

DraggedControl dragged(Assembly& a, SceneObject& canvas, std::string name, const engine::Vec2& at, const engine::Vec2& size,
                       const engine::Vec2& knob_size, const std::string& picture = "") {
    SceneObject& base = panel(a, std::move(name), canvas, at, size, {1, 1, 1, picture.empty() ? 0.22f : 0.45f});
    if (!picture.empty()) base.get<engine::Image>()->picture = picture;
    SceneObject& knob = panel(a, "knob", base, {0, 0}, knob_size, {1, 1, 1, 0.6f});
    knob.get<engine::Image>()->raycast_target = false;
    if (!picture.empty()) knob.get<engine::Image>()->picture = round_picture("hud_disc", false)->name;
    DraggedControl c;
    c.base = engine::Ref<engine::UiRect>(*base.get<engine::UiRect>());
    c.knob = engine::Ref<engine::UiRect>(*knob.get<engine::UiRect>());
    base.set_active(false);
    return c;
}

}  // namespace

void build_driving_pad(Assembly& a, SceneObject& canvas, kits::vehicle::DrivingControls& controls) {
    auto& pad    = canvas.add<DrivingPad>();
    pad.controls = engine::Ref<DC>(controls);
    for (auto [name, field] : {std::pair{"left", &pad.left}, {"right", &pad.right}, {"gas", &pad.gas}, {"brake", &pad.brake}}) {
        if (SceneObject* b = canvas.find_child(name)) *field = Object(*b);
        a.require("DrivingPad", name, *field);
    }
    pad.tilt  = dragged(a, canvas, "tilt_strip", {-420, -260}, {400, 90}, {60, 80});
    pad.wheel_picture = round_picture("hud_wheel", true);
    pad.wheel = dragged(a, canvas, "steering_wheel", {-470, -210}, {220, 220}, {44, 44}, pad.wheel_picture->name);
    pad.stick = dragged(a, canvas, "drive_stick", {-470, -210}, {170, 170}, {70, 70}, round_picture("hud_disc", false)->name);
    label(pad.tilt.base->object(), "label", "Tilt", {0, 0}, {400, 90}, 22);
    a.require("DrivingPad", "tilt", pad.tilt.base);
    a.require("DrivingPad", "wheel", pad.wheel.base);
    a.require("DrivingPad", "stick", pad.stick.base);
}

}  // namespace scenes::city_play
