/*
 * Plays a fixed sequence of pictures in one routine, begun by the start step. Each step hides the
 * current object before showing the next, so one is up at a time.
 */
#include "game/shell/splash.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "game/shell/object_switch.h"
#include "game/shell/scene_table.h"

using shell::hide;
using shell::show;

void splash::on_start() {
    // The waits run on scaled time, so a scale left at 0 would hold the sequence at the video.
    engine::set_time_scale(1);
    engine().device().display_sleep_timeout = -1;
    show(video_splash);
    start_routine(splashdelay(), "splashdelay");
}

engine::Routine splash::splashdelay() {
    co_await engine::seconds(kVideoSeconds);
    hide(video_splash);
    show(splash0);
    co_await engine::seconds(kPictureSeconds);
    hide(splash0);
    show(splash1);
    co_await engine::seconds(kPictureSeconds);
    hide(splash1);
    show(splash2);
    co_await engine::seconds(kPictureSeconds);
    hide(splash2);
    show(splash3);
    co_await engine::seconds(kPictureSeconds);
    hide(splash3);
    show(splash4);
    co_await engine::seconds(kPictureSeconds);
    engine::set_time_scale(1);
    engine().load_scene(game::scene_table::kLoading.name);
}
