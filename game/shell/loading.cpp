/*
 * Runs a background scene load and a timed bar side by side. Scene starts the routine and sets up
 * the screen; LoadScene holds activation back, then calls advance_bar once a frame until the load
 * reports done. Only advance_bar releases the activation.
 */
#include "game/shell/loading.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/shell/facade_requests.h"
#include "game/shell/object_switch.h"

void Loading::Scene(std::string leveName) {
    start_routine(LoadScene(std::move(leveName)), "LoadScene");
    shell::show(loadingScreen);
    // The bar grows with scaled time, so a time scale left at 0 would keep it from filling.
    engine::set_time_scale(1);
    shell::show_banner(2);
    shell::show_interstitial();
    engine().release_unused_assets();
}

engine::Routine Loading::LoadScene(std::string name) {
    co_await engine::next_frame();
    name_  = std::move(name);
    async_ = engine().load_scene_in_background(name_);
    // Held before the loop's first progress check, so the scene cannot open ahead of the bar.
    async_->allow_activation = false;
    while (!async_->done()) {
        advance_bar();
        co_await engine::next_frame();
    }
}

// One frame of the bar: fill, text, and the activation test on the fill as the bar holds it.
void Loading::advance_bar() {
    if (!loadingSlider) {
        engine::log_error("Loading: the loading bar is not set; the scene is let in without it");
        async_->allow_activation = true;
        return;
    }
    loadingSlider->set_fill_amount(loadingSlider->fill_amount() + float(engine::delta_time()) * kFillPerSecond);
    // Read back instead of reusing the sum, because the exact test against 1 below needs the value
    // the bar holds, not one that overshot.
    const float fill = loadingSlider->fill_amount();
    if (loadingText) loadingText->text = percent_text(fill);
    if (async_->progress() >= kReadyProgress && fill == 1.0f) async_->allow_activation = true;
}

std::string Loading::percent_text(float fill) {
    // Fixed point without decimals, halves rounded away from zero.
    const long long percent = std::llround(double(fill) * 100.0);
    std::string     text(kTextFormat);
    text.replace(text.find("{0}"), 3, std::to_string(percent));
    return text;
}
