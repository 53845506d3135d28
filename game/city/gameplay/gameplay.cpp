// The city scene controller: single instance, start step, per-frame loop, timed interstitial,
// pause, resume, restart, return to the menu, music and sound switches, clicks, horn and the
// choice of driving controls.
#include "game/city/gameplay/gameplay.h"

#include <string>

#include "engine/core/app_statics.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/media/audio_mixer.h"
#include "engine/media/audio_source.h"
#include "engine/store/preferences.h"
#include "game/city/gameplay/gameplay_hooks.h"
#include "game/city/gameplay/scene_switches.h"
#include "game/city/life/car_swap_manager.h"
#include "game/city/life/population_manager.h"
#include "game/common/pref_keys.h"
#include "game/frontend/control_choice.h"
#include "game/shell/facade_requests.h"
#include "kits/character/health.h"
#include "kits/minimap/minimap_camera.h"
#include "kits/minimap/minimap_renderer.h"
#include "kits/minimap/minimap_route.h"
#include "kits/vehicle/driving_controls.h"
#include "kits/vehicle/vehicle_camera.h"

using namespace city;
using shell::hide_banner;
using shell::show_banner;
using shell::show_interstitial;
namespace keys = game::keys;

engine::Ref<gameplay> gameplay::Instance;
static engine::AppStatic reset_gameplay_instance{[] { gameplay::Instance = {}; }};

namespace {

constexpr float  kHealthButtonBelow  = 1500;  // the health button shows below this health
constexpr double kMissionOfferPeriod = 60;    // seconds between two mission offers
constexpr int    kNeverSleep         = -1;    // display sleep timeout: never

// A car is driven while the driving camera is on: a car of the roster after getting in, or a
// traffic car taken over. Getting in or out, on foot and flying it is off.
bool drives_a_car(const engine::Ref<kits::vehicle::VehicleCamera>& driving_camera) {
    return driving_camera && driving_camera->object().active_self();
}

}  // namespace

// --- single instance

void gameplay::on_create() {
    if (Instance && Instance.get() != this) {
        engine().destroy(object());
        return;
    }
    Instance = this;
    install_gameplay_hooks();
}

// --- start step

int gameplay::stored_car_index() const {
    const int stored = engine::prefs().get_int(keys::kCurrentPlayer);
    const bool fits  = stored >= 0 && stored < static_cast<int>(gamestart_pos.size()) &&
                       (cars.empty() || stored < static_cast<int>(cars.size()));
    if (fits) return stored;
    engine::log_warning("Stored CurrentPlayer " + std::to_string(stored) +
                        " has no start place or car in this scene; using car 0");
    return 0;
}

void gameplay::on_start() {
    if (!is_instance()) return;
    engine::set_time_scale(1);
    engine::audio().set_volume(1);
    engine().device().display_sleep_timeout = kNeverSleep;
    if (engine::prefs().get_int(keys::kGamePlayFirstTime) == keys::first_time::kWelcome)
        start_routine(welcome_delay(), "welcome_delay");
    car_start();
    device_ram();
    Enemy_Ram();
    grage_PlayerPrefs();
    show(ENV);
    carno = stored_car_index();
    turn_and_move_to(Gangster, entry(gamestart_pos, carno));
    play_audio(Gameplay_music);
    repeat([this] { mission_panel_delay(); }, kMissionOfferPeriod, kMissionOfferPeriod);
    show_banner(0);
    show_banner(1);
    hide_banner(2);
}

// --- per-frame loop

void gameplay::on_update() {
    if (!is_instance()) return;
    if (auto* health = gangster_health_.on(Gangster)) {
        if (health->health < kHealthButtonBelow) show(health_btn);
        else hide(health_btn);
    }
    track_player_body();
    adTimer += engine::delta_time();
    if (engine::Time::reached(adTimer, adInterval)) {
        start_routine(ad_delay(), "ad_delay");
        adTimer = 0;
    }
}

void gameplay::point_population_at(const Object& body) {
    if (!body) return;
    if (auto* manager = population_manager_.on(Population)) manager->player = body;
}

void gameplay::track_player_body() {
    if (activeplayer.empty()) return;
    const Object& on_foot = activeplayer.front();
    if (on_foot && on_foot->active_in_hierarchy()) {
        point_population_at(on_foot);
        if (auto* route = route_.on(minimap_routes)) route->set_start(on_foot);
        if (minimap_render) minimap_render->show(body_camera_.on(*on_foot));
        return;
    }
    for (std::size_t i = 1; i < activeplayer.size(); ++i) {
        const Object& body = activeplayer[i];
        if (!body || !body->active_in_hierarchy()) continue;
        point_population_at(body);
        if (CarSwapManager::instance) CarSwapManager::instance->minimap_traffic();
        return;
    }
}

// --- timed interstitial

void gameplay::ShowAd() { start_routine(ad_delay(), "ad_delay"); }

engine::Routine gameplay::ad_delay() {
    show(load_ad);
    co_await engine::seconds(3);
    hide(load_ad);
    show_interstitial();
    engine::log_info("Ad Shown");
}

void gameplay::ResetAdTimer() {
    adTimer = 0;
    engine::log_info("Ad Timer Reset");
}

// --- pause, resume, restart, return to the menu

void gameplay::pause() {
    if (result_shown()) {
        engine::log_info("Pause refused: a mission result is on screen");
        return;
    }
    engine::audio().set_volume(0);
    engine::set_time_scale(1);
    show(loadingpanel);
    hide(rcc_canvas);
    set_engine_running(entry(cars, carno), false);
    start_routine(pasue_delay(), "pasue_delay");
}

engine::Routine gameplay::pasue_delay() {
    ResetAdTimer();
    show_banner(2);
    co_await engine::seconds(2.5);
    show_interstitial();
    co_await engine::seconds(2);
    hide_banner(2);
    hide(loadingpanel);
    // A result that came during the ad takes the screen instead of the pause panel.
    if (result_shown()) {
        resume();
        co_return;
    }
    show(pausepanel);
}

void gameplay::resume() {
    engine::set_time_scale(1);
    engine::audio().set_volume(1);
    hide(pausepanel);
    // The driving controls come back only to a driver; on foot the walking controls own the screen.
    if (drives_a_car(rcc_camera)) show(rcc_canvas);
    set_engine_running(entry(cars, carno), true);
}

namespace {
bool on_screen(const Object& panel) { return panel && panel->active_in_hierarchy(); }
}  // namespace

bool gameplay::result_shown() const { return on_screen(failpanel) || on_screen(mission_passed); }

void gameplay::show_result(const Object& result_panel) {
    if (on_screen(pausepanel)) resume();
    show(result_panel);
}

void gameplay::Restart() {
    show(loadingpanel);
    engine::set_time_scale(1);
    engine::audio().set_volume(1);
    start_routine(rest_delay(), "rest_delay");
}

void gameplay::home() {
    show(loadingpanel);
    engine::set_time_scale(1);
    engine::audio().set_volume(1);
    start_routine(home_delay(), "home_delay");
}

engine::Routine gameplay::rest_delay() { co_await ad_then_scene("gameplay"); }

engine::Routine gameplay::home_delay() { co_await ad_then_scene("MainMenu"); }

// The shared steps of restart and return: an interstitial between banner slot 2, then the scene.
engine::Routine gameplay::ad_then_scene(const char* scene) {
    ResetAdTimer();
    show_banner(2);
    co_await engine::seconds(2.5);
    show_interstitial();
    co_await engine::seconds(2);
    hide_banner(2);
    engine().load_scene(scene);
}

// --- music and sound switches

static void store_setting(std::string_view key, int value) {
    engine::prefs().set_int(key, value);
    engine::prefs().flush();
}

void gameplay::MusicOn() {
    show(musicon);
    hide(musiccoff);
    play_audio(Gameplay_music);
    store_setting(keys::kMusic, 1);
}

void gameplay::MusicOff() {
    show(musiccoff);
    hide(musicon);
    pause_audio(Gameplay_music);
    store_setting(keys::kMusic, 0);
}

void gameplay::SoundOn() {
    show(sounddon);
    hide(sounddoff);
    play_audio(audioSource);
    store_setting(keys::kSound, 1);
    isaudiosource = true;
}

void gameplay::SoundOff() {
    show(sounddoff);
    hide(sounddon);
    pause_audio(audioSource);
    store_setting(keys::kSound, 0);
    isaudiosource = false;
}

// --- click and horn

void gameplay::btn_sound() {
    isaudiosource = true;
    if (clickSounds.empty()) {
        engine::log_warning("No AudioClips available in the clickSounds array.");
        return;
    }
    const int pick = engine().random().range(0, static_cast<int>(clickSounds.size()));
    if (audioSource) audioSource->clip = clickSounds[static_cast<std::size_t>(pick)];
    if (audioSource && audioSource->clip) audioSource->play();
    else engine::log_warning("AudioSource does not have an AudioClip assigned.");
}

void gameplay::horn_sound() { play_audio(horn); }

// --- driving controls: 0 the steering wheel, 1 the touch-screen arrows, others leave the kit's

void gameplay::Controls() {
    // The stored choice, from the pause panel's two buttons or the settings' four.
    if (const auto type = frontend::control_of_stored(engine::prefs().get_int(keys::kMobileControl)))
        kits::vehicle::DrivingControls::set_control_type(*type);
}

void gameplay::SteeringControls() {
    engine::prefs().set_int(keys::kMobileControl, 0);
    kits::vehicle::DrivingControls::set_control_type(kits::vehicle::kSteeringWheel);
}

void gameplay::Arrowcontrols() {
    engine::prefs().set_int(keys::kMobileControl, 1);
    kits::vehicle::DrivingControls::set_control_type(kits::vehicle::kTouchButtons);
}
