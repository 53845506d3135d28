#pragma once
// Tween: animates one value from `from` to `to` over `duration` seconds with an easing, after an
// optional delay, once, looping or back and forth. The value goes to a user-interface image
// (fill amount or colour), to the object's local scale or position, or to any float or Vec3
// setter. play() starts from the beginning and puts the start value in place at once; a tween
// played once ends exactly on `to` and then tells its completion listeners. Looping tweens run
// until stop() and never complete.
//
// The values are Vec4s: float targets use x, Vec3 targets x, y, z, the colour r, g, b, a.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "kits/tween/easing.h"

namespace kits::tween {

enum class TweenTarget { fill_amount, colour, local_scale, local_position, float_setter, vec3_setter };
enum class Repeat { once, loop, ping_pong };

class Tween : public engine::Component {
public:
    TweenTarget  target         = TweenTarget::local_scale;
    engine::Vec4 from{0, 0, 0, 1};
    engine::Vec4 to{1, 1, 1, 1};
    double       duration       = 1;      // seconds of one run from `from` to `to`
    double       delay          = 0;      // seconds between play() and the first change
    Easing       easing         = Easing::linear;
    bool         real_time      = false;  // count real seconds, unaffected by the time scale
    Repeat       repeat         = Repeat::once;
    bool         play_on_enable = false;  // play from the beginning whenever the component is enabled
    std::function<void(float)>               float_setter;  // for TweenTarget::float_setter
    std::function<void(const engine::Vec3&)> vec3_setter;   // for TweenTarget::vec3_setter

    void on_enable() override;
    void on_update() override;

    void play();
    void stop();  // the value stays where it is
    bool playing() const { return playing_; }
    // The value `elapsed` seconds after the delay of a play, as the tween would apply it.
    engine::Vec4 value_at(double elapsed) const;

    int  add_on_complete(std::function<void()> listener);
    void remove_on_complete(int id) { completed_.remove(id); }

private:
    double progress_at(double elapsed) const;  // 0..1 along from → to, before easing
    bool   finished_at(double elapsed) const;
    void   apply(const engine::Vec4& value);
    void   apply_to_image(const engine::Vec4& value);
    void   complete();
    void   report_missing_target();  // once per tween, at its first play without a target

    double          elapsed_ = 0;      // seconds since the delay ended; negative while waiting
    bool            playing_ = false;
    engine::Event<> completed_;
    bool            reported_target_ = false;
};

}  // namespace kits::tween
