/*
 * Steps through panels by pairing each button operation with a delayed routine. An operation shows
 * the waiting panel and starts its routine, which after the delay hides that panel and shows the
 * next one or loads the main menu. The start step picks the entry point from MenuController's
 * static flag.
 */
#include "game/shell/loading_to_menu_.h"

#include "engine/core/app_statics.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "game/frontend/menu_controller.h"
#include "game/shell/click_sound.h"
#include "game/shell/facade_requests.h"
#include "game/shell/object_switch.h"
#include "game/shell/scene_table.h"

using shell::hide;
using shell::show;

engine::Ref<Loading_to_menu_> Loading_to_menu_::Instance;
// The static reference outlives any single component, so a reset function is registered that
// empties it.
static engine::AppStatic      reset_loading_to_menu_instance{[] { Loading_to_menu_::Instance = {}; }};

void Loading_to_menu_::on_create() { Instance = this; }

void Loading_to_menu_::on_start() {
    engine::set_time_scale(1);
    engine().device().display_sleep_timeout = -1;
    shell::show_banner(0);
    shell::show_banner(1);
    shell::hide_banner(2);
    // The flag is only read here. This branch returns before delay_wait starts, which would
    // otherwise bring up the privacy panel over the rewards.
    if (MenuController::daily_reward) {
        hide(loading);
        hide(privacy);
        show(daily_reward);
        return;
    }
    show(loading);
    start_routine(delay_wait(), "delay_wait");
}

void Loading_to_menu_::accept_privacy() {
    show(loading);
    hide(privacy);
    start_routine(delay_policy(), "delay_policy");
}

void Loading_to_menu_::close() {
    // The request returns nothing to wait for, so the step to the menu goes on whether or not an
    // ad appears.
    shell::show_interstitial();
    hide(daily_reward);
    show(loading);
    start_routine(delay_close(), "delay_close");
}

void Loading_to_menu_::PlayClick() { shell::play_click_sound(isaudiosource, clickSounds, audioSource); }

engine::Routine Loading_to_menu_::delay_wait() {
    co_await engine::seconds(kPanelDelay);
    hide(loading);
    show(privacy);
}

engine::Routine Loading_to_menu_::delay_policy() {
    co_await engine::seconds(kPanelDelay);
    hide(loading);
    show(daily_reward);
}

engine::Routine Loading_to_menu_::delay_close() {
    co_await engine::seconds(kPanelDelay);
    engine().load_scene(game::scene_table::kMainMenu.name);
}
