#pragma once
// A small city scene for the scene controller's tests: the controller with every reference it
// switches, four cars with bodies, controllers, doors and minimap cameras, the two-wheelers, the
// helicopter pair, cut-scenes, audio, the minimap, the population manager and the takeover
// manager, all made in one build scope so they start together on the first frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/media/animation_controller.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/media/timeline_player.h"
#include "engine/physics/rigid_body.h"
#include "engine/store/preferences.h"
#include "game/ads/admob_manager.h"
#include "game/city/gameplay/gameplay.h"
#include "kits/character/health.h"
#include "kits/minimap/minimap_camera.h"
#include "kits/minimap/minimap_renderer.h"
#include "kits/minimap/minimap_route.h"
#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/vehicle_camera.h"
#include "tests/support/fixture.h"

namespace city_tests {

using engine::SceneObject;
using Object = engine::Ref<engine::SceneObject>;

class CityTest : public testing_support::EngineTest {
protected:
    CityTest();

    // Builds the scene; tests set preferences, device memory or fields before the first frame.
    void build_city();
    // The first frame: the controller's start step runs.
    void start() { run_frames(1); }

    engine::Preferences& prefs();
    bool active(const Object& o) const { return o && o->active_in_hierarchy(); }
    bool self_active(const Object& o) const { return o && o->active_self(); }
    engine::RigidBody&             body(const Object& o) const { return *o->get<engine::RigidBody>(); }
    kits::vehicle::CarController&  controller(const Object& o) const { return *o->get<kits::vehicle::CarController>(); }
    engine::Animator&              animator(const Object& o) const { return *o->get<engine::Animator>(); }
    kits::character::Health&       health() const { return *city->Gangster->get<kits::character::Health>(); }
    kits::minimap::MinimapRoute&   route() const { return *city->minimap_routes->get<kits::minimap::MinimapRoute>(); }
    kits::minimap::MinimapCamera*  minimap_shown() const { return city->minimap_render->shown(); }
    kits::minimap::MinimapCamera*  minimap_camera(const Object& o) const { return o->get<kits::minimap::MinimapCamera>(); }
    Object                         cutscene_object(int i) const { return Object(city->cutscene.at(i)->object()); }
    Object                         minimap_object() const { return Object(city->minimap_render->object()); }
    Object                         rcc_camera_object() const { return Object(city->rcc_camera->object()); }
    bool                           playing(const engine::Ref<engine::AudioSource>& s) const { return s->is_playing(); }
    int                            first_time() { return prefs().get_int("GamePlayFirstTime"); }

    // Game time, and frames run until a given game time: waits are checked a few frames short of
    // their end (`t0 + wait - kMargin`) and a few frames past it (`t0 + wait + kMargin`).
    static constexpr double kMargin = 0.05;
    double now() const { return engine::scaled_time(); }
    void   run_until(double time) {
        while (engine::scaled_time() < time) run_frames(1);
    }
    void before(double t0, double wait) { run_until(t0 + wait - kMargin); }
    void after(double t0, double wait) { run_until(t0 + wait + kMargin); }
    // What the ad facade was asked: whether banner slot N is wanted on screen, and how many
    // interstitials were requested (each reaches the manager, which has no interstitial unit
    // configured here and says so once per request).
    bool banner_shown(int slot) const;
    int  interstitials();

    gameplay*                      city = nullptr;
    Object                         zone_parent;  // root of zones the trigger tests make
    AdmobManager*                  ad_manager = nullptr;
    std::shared_ptr<engine::AnimationController> scene_door_controller;  // the doors' own controller

private:
    void   build_objects();
    Object object(const std::string& name, SceneObject* parent = nullptr);
    std::vector<Object> objects(const std::string& prefix, int count);
    engine::Ref<engine::AudioSource> audio(const std::string& name);
    SceneObject& make_car(int index);
};

}  // namespace city_tests
