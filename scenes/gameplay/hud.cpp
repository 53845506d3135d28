/*
 * Builds the city's screen and hands the controller a reference to each panel and button it
 * switches. build_driving_and_minimap must run first, since build_hud takes the route for the
 * minimap from g.minimap_routes. build_hud then lays out a canvas with a safe area inside it,
 * fills that from the small builders above it, switches off what should not show at the start and
 * records the required fields. Clicks go to registered operations by name, while the pedals and
 * the lift lever write straight to the driving and flight components. spread_hud comes last and
 * re-anchors what has been built.
 */
#include "scenes/gameplay/hud.h"

#include <cmath>

#include "engine/render/assets.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/life/typewriter_effect.h"
#include "kits/helicopter/flight_controller.h"
#include "kits/minimap/minimap_renderer.h"
#include "kits/minimap/minimap_route.h"
#include "kits/vehicle/driving_controls.h"
#include "kits/vehicle/vehicle_camera.h"
#include "scenes/gameplay/hud_driving.h"
#include "scenes/gameplay/hud_labels.h"

namespace scenes::city_play {

// Indexed like the start offers: entry i is typed on missions_panel[i], whose button calls
// "gameplay.acpect" plus i + 1. The extern declaration in hud.h gives this const array external
// linkage; without that include it would be private to this source.
const char* const kMissionTexts[5] = {
    "Collect the debt from the gang at the old market. Take your weapon and be ready.",
    "Two dealers sell on our corner. Drive there and teach them a lesson.",
    "The warehouse is full of armed men. Clear it, one by one.",
    "A convoy crosses downtown. Wait at the crossing and stop it.",
    "The final score: the boss and his guards. Finish it.",
};

namespace {

using engine::Vec2;

// Panels that stand over the play (pause, passed, failed) hide what lies under them: a mission
// offer or a hint seen through them would mix its text with theirs.
constexpr engine::Vec4 kModalPanel{0.06f, 0.07f, 0.09f, 0.94f};

// Dereferences each pointer unchecked, so the objects must have been built before they are listed
// here.
void hide(std::initializer_list<SceneObject*> objects) {
    for (SceneObject* o : objects) o->set_active(false);
}

// A button that also hides the panel it sits on.
void hides_its_panel(SceneObject& b, SceneObject& panel_object) {
    // This listener is added next to the button's own operation and does not replace it. It holds
    // a reference instead of a pointer, so a click after the panel is destroyed does nothing.
    b.get<engine::Button>()->on_click.add([p = Object(panel_object)] {
        if (p) p->set_active(false);
    });
}

// The comparison is strict: a value of 0.1 snaps to 0, while 0.15 is passed on as it is.
constexpr float kHoverNotch = 0.15f;  // lever values this near the middle hover: a finger cannot find 0 exactly

// The helicopter's lift as a phone has it: an upright lever on the right (the thumb on the left
// works the flight stick), pressed or dragged by a finger or the mouse, up to climb and down to
// sink, with a notch in the middle where it hovers. The flight controller keeps the lever's
// value, as a held key would be; the lift keys still override it.
engine::Slider& lift_lever(Assembly& a, SceneObject& hud) {
    // The track carries the slider and is the part that takes the finger. Fill, notch and handle
    // have raycast_target off, so a press on them is not caught there.
    SceneObject& track = panel(a, "heli_slider", hud, {560, -170}, {80, 280}, {0.1f, 0.1f, 0.1f, 0.55f});
    auto&        lever = track.add<engine::Slider>();
    // The zero size is only a start value: this rect becomes the slider's fill_rect below, and the
    // slider stretches it with the lever.
    SceneObject& fill  = panel(a, "fill", track, {0, 0}, {0, 0}, {1, 1, 1, 0.25f});
    fill.get<engine::Image>()->raycast_target = false;
    SceneObject& notch = panel(a, "hover notch", track, {0, 0}, {80, 3}, {1, 1, 1, 0.7f});
    notch.get<engine::Image>()->raycast_target = false;
    SceneObject& handle = panel(a, "handle", fill, {0, 0}, {104, 28}, {1, 1, 1, 0.85f});
    handle.get<engine::Image>()->raycast_target = false;
    auto& handle_rect      = *handle.get<engine::UiRect>();
    handle_rect.anchor_min = handle_rect.anchor_max = Vec2(0.5f, 1);  // rides on the top of the fill
    label(track, "up", "Up", {0, 160}, {120, 36}, 24);
    label(track, "down", "Down", {0, -160}, {120, 36}, 24);
    lever.fill_rect = engine::Ref<engine::UiRect>(*fill.get<engine::UiRect>());
    // With -1 to 1 the middle of the track is 0, which is where the notch is drawn and where the
    // helicopter hovers.
    lever.set_range(-1, 1);
    lever.set_direction(engine::SliderDirection::bottom_to_top);
    // Runs on each change of the lever. For example, 0.1 lies inside the notch, so the lever is
    // drawn at 0 and the flight controller gets 0; 0.6 passes through unchanged. The value is put
    // back without notifying, since a normal set would call this listener again from inside
    // itself.
    lever.on_value_changed.add([g = engine::Ref<gameplay>(*a.controller), l = engine::Ref<engine::Slider>(lever)](float v) {
        if (std::abs(v) < kHoverNotch && v != 0) {
            if (l) l->set_value_without_notify(0);
            v = 0;
        }
        // The helicopter is looked up at each change instead of being captured, so it may be
        // filled in or replaced after the lever is built. Until there is one, moving the lever has
        // no effect on flight.
        if (!g || !g->helicopter_model) return;
        if (auto* flight = g->helicopter_model->get<kits::helicopter::FlightController>()) flight->lift_lever = v;
    });
    return lever;
}

// The buttons stand in columns at -180, 0 and 180. The returned panel is still on; build_hud
// switches it off with the others.
SceneObject& pause_panel(Assembly& a, SceneObject& hud) {
    gameplay&    g = *a.controller;
    SceneObject& p = panel(a, "pausepanel", hud, {0, 0}, {720, 520}, kModalPanel);
    label(p, "title", "Paused", {0, 210}, {600, 60}, 40);
    button(a, "resume", p, "gameplay.resume", {0, 130});
    button(a, "Restart", p, "gameplay.Restart", {-180, 130});
    button(a, "home", p, "gameplay.home", {180, 130});
    button(a, "MusicOn", p, "gameplay.MusicOn", {-180, 40});
    button(a, "MusicOff", p, "gameplay.MusicOff", {0, 40});
    // A plain coloured panel that shows the state, not a button. Its name differs from the
    // "MusicOn" button only in case, so a lookup by name must keep the case exact.
    g.musicon   = Object(panel(a, "musicon", p, {180, 40}, {56, 56}, {0.2f, 0.8f, 0.2f, 1}));
    g.musiccoff = Object(panel(a, "musiccoff", p, {240, 40}, {56, 56}, {0.8f, 0.2f, 0.2f, 1}));
    button(a, "SoundOn", p, "gameplay.SoundOn", {-180, -40});
    button(a, "SoundOff", p, "gameplay.SoundOff", {0, -40});
    g.sounddon  = Object(panel(a, "sounddon", p, {180, -40}, {56, 56}, {0.2f, 0.8f, 0.2f, 1}));
    g.sounddoff = Object(panel(a, "sounddoff", p, {240, -40}, {56, 56}, {0.8f, 0.2f, 0.2f, 1}));
    button(a, "SteeringControls", p, "gameplay.SteeringControls", {-180, -120});
    button(a, "Arrowcontrols", p, "gameplay.Arrowcontrols", {0, -120});
    button(a, "ShowAd", p, "gameplay.ShowAd", {180, -120});
    button(a, "welcome_note", p, "gameplay.welcome_note", {0, -200});
    // Leaves the two green marks on, so the panel starts out showing music and sound as switched
    // on.
    hide({g.musiccoff.get(), g.sounddoff.get()});
    return p;
}

// One button for each of the five missions, plus an exit. Each of them closes the panel as well as
// calling its operation, so the operations need not hide it themselves.
SceneObject& mission_offer(Assembly& a, SceneObject& hud) {
    gameplay&    g = *a.controller;
    SceneObject& p = panel(a, "mission_des_panel", hud, {0, 0}, {760, 440});
    label(p, "title", "Choose a mission", {0, 170}, {600, 50}, 34);
    // Fields count from 0 and operations from 1: i = 2 gives mission_des_btn_minimap[2],
    // "gameplay.mission_map_3" and the text "Mission 3". The rows are 62 apart for buttons 52
    // high, so that one sits at 100 - 124 = -24, with a gap of 10 to its neighbours.
    for (int i = 0; i < 5; ++i) {
        const std::string op = "gameplay.mission_map_" + std::to_string(i + 1);
        SceneObject& b = button(a, indexed("mission_des_btn_minimap", std::size_t(i)), p, op, {0, 100 - 62.0f * float(i)}, {420, 52});
        // Replaces the caption the button was built with. This relies on button() naming its text
        // child "label"; under another name the lookup would find nothing to write to.
        b.find_child("label")->get<engine::Text>()->text = "Mission " + std::to_string(i + 1);
        hides_its_panel(b, p);
        g.mission_des_btn_minimap.push_back(Object(b));
    }
    hides_its_panel(button(a, "mission_map_exit", p, "gameplay.mission_map_exit", {300, 170}, {100, 48}), p);
    return p;
}

// Builds the five offers in order, so that the index in missions_panel matches the index in
// kMissionTexts.
void start_offers(Assembly& a, SceneObject& hud) {
    gameplay& g = *a.controller;
    for (int i = 0; i < 5; ++i) {
        SceneObject& p = panel(a, indexed("missions_panel", std::size_t(i)), hud, {0, -180}, {760, 220});
        // Starts empty because the typewriter component on the same object holds the full text and
        // is given this label to write to.
        engine::Text& text = label(p, "mission text", "", {0, 40}, {700, 110}, 22);
        auto& typing    = p.find_child("mission text")->add<TypewriterEffect>();
        typing.uiText   = engine::Ref<engine::Text>(text);
        typing.fullText = kMissionTexts[i];
        typing.delay    = 0.03f;
        button(a, "acpect" + std::to_string(i + 1), p, "gameplay.acpect" + std::to_string(i + 1), {0, -60}, {220, 56});
        // Each offer is switched off here, which is why the five are not in the list that
        // build_hud hides at its end.
        p.set_active(false);
        g.missions_panel.push_back(Object(p));
        a.require("TypewriterEffect", indexed("missions_panel", std::size_t(i)) + ".uiText", typing.uiText);
    }
}

// Each entry of choices serves as the object's name and as the operation's name after "gameplay.",
// so renaming one changes both. The loop's 7 must match the length of the array.
SceneObject& vehicle_choice(Assembly& a, SceneObject& hud) {
    SceneObject& p = panel(a, "bike_btn", hud, {-470, 0}, {300, 560});
    const char*  choices[] = {"car_1", "car_2", "car_3", "car_4", "bikee", "cyclee", "helicopter"};
    for (int k = 0; k < 7; ++k) button(a, choices[k], p, std::string("gameplay.") + choices[k], {0, 230 - 62.0f * float(k)}, {240, 52});
    // The eighth row, at 230 - 434 = -204, still inside the panel's lower edge at -280. It stands
    // outside the loop because its operation belongs to another component.
    button(a, "ActivatePlayable", p, "traffichandler.ActivatePlayable", {0, 230 - 62.0f * 7}, {240, 52});
    return p;
}

// Pedals and steering held down while pressed: pointer down and up on each button.
void pedal(Assembly& a, SceneObject& canvas, kits::vehicle::DrivingControls& controls, std::string name, const Vec2& at,
           void (kits::vehicle::DrivingControls::*press)(bool)) {
    // Light enough to stand out on the dark road as well as on the pavements.
    SceneObject& b = panel(a, std::move(name), canvas, at, {120, 120}, {0.45f, 0.46f, 0.5f, 0.8f});
    // The caption is looked up from b.name, because the name parameter has already been moved into
    // the panel.
    label(b, "label", hud_label(b.name), {0, 0}, {120, 120}, 22);
    auto& trigger = b.add<engine::EventTrigger>();
    // Both listeners keep this reference, so a press after the controls are destroyed is ignored.
    // The member pointer picks which control the button works.
    const engine::Ref<kits::vehicle::DrivingControls> to(controls);
    trigger.add_entry(engine::PointerEventKind::down, [to, press] {
        if (to) (to.get()->*press)(true);
    });
    // Without this entry the control would stay pressed after the finger lifts, because the press
    // above only sets it to true.
    trigger.add_entry(engine::PointerEventKind::up, [to, press] {
        if (to) (to.get()->*press)(false);
    });
}

// Builds the canvas with the pedals on the right and the steering on the left. The DrivingControls
// component sits on the canvas itself, so switching the canvas off takes the component with it.
SceneObject& driving_controls(Assembly& a, SceneObject& hud) {
    SceneObject& canvas = object(a, "rcc_canvas", &hud);
    // The pedals are placed relative to this rect, so it must cover the whole safe area for their
    // offsets to come out right.
    canvas.add<engine::UiRect>().fill_parent();
    auto& controls = canvas.add<kits::vehicle::DrivingControls>();
    using DC       = kits::vehicle::DrivingControls;
    pedal(a, canvas, controls, "gas", {560, -260}, &DC::press_gas);
    pedal(a, canvas, controls, "brake", {420, -260}, &DC::press_brake);
    pedal(a, canvas, controls, "left", {-560, -260}, &DC::press_left);
    pedal(a, canvas, controls, "right", {-420, -260}, &DC::press_right);
    button(a, "horn_sound", canvas, "gameplay.horn_sound", {560, -120}, {120, 60});
    build_driving_pad(a, canvas, controls);
    return canvas;
}

}  // namespace

// Runs after adopt_city, because the route takes its road graph from the city that was built
// there.
void build_driving_and_minimap(Assembly& a) {
    gameplay&    g      = *a.controller;
    SceneObject& camera = object(a, "rcc_camera");
    camera.add<engine::Camera>().depth = 1;
    g.rcc_camera = engine::Ref<kits::vehicle::VehicleCamera>(camera.add<kits::vehicle::VehicleCamera>());
    camera.set_active(false);
    // Appended to the list, so its index depends on what was added before this call. Moving the
    // call among the builders can change which entry means driving.
    g.activeplayer.push_back(Object(camera));  // stands for the car being driven

    SceneObject& routes = object(a, "minimap_routes");
    auto&        route  = routes.add<kits::minimap::MinimapRoute>();
    route.roads         = a.city.road_graph;
    routes.set_active(false);
    g.minimap_routes = Object(routes);
    a.require("MinimapRoute", "roads", route.roads);
    a.require("gameplay", "rcc_camera", g.rcc_camera);
    a.require("gameplay", "minimap_routes", g.minimap_routes);
}

// Panels are built switched on and hidden together near the end. The returned pointers are not
// owned by the caller; the objects belong to the scene.
HudButtons build_hud(Assembly& a) {
    gameplay&    g   = *a.controller;
    SceneObject& screen = object(a, "hud");
    screen.add<engine::Canvas>();
    screen.add<engine::UiRect>();
    // Everything on the HUD keeps clear of the banners the city shows.
    SceneObject& hud = object(a, "safe area", &screen);
    hud.add<engine::UiRect>().fill_parent();
    auto& safe         = hud.add<engine::SafeArea>();
    safe.design_size   = {1280, 720};
    safe.stretch_width  = true;  // controls at the sides stay at the window's sides
    safe.stretch_height = true;  // and at the top and bottom of a phone held upright
    // Later builders add to this safe area through a.hud, so it must be set before any of them
    // runs.
    a.hud = &hud;

    SceneObject& map = object(a, "minimap_render", &hud);
    auto& map_rect = map.add<engine::UiRect>();
    // Anchor and pivot are both the top right corner, so the offset of -16 on each axis is the gap
    // to the window's edges at any size.
    map_rect.anchor_min = map_rect.anchor_max = {1, 1};
    map_rect.pivot                            = {1, 1};
    map_rect.anchored_position                = {-16, -16};
    map_rect.set_size(220, 220);
    // The image finds its picture by name, so this must stay the same as the name of the texture
    // that the renderer is given below.
    map.add<engine::Image>().picture = "minimap";
    auto& renderer  = map.add<kits::minimap::MinimapRenderer>();
    renderer.picture = engine::assets().add_texture(std::make_shared<engine::Texture>("minimap", 256, 256));
    // Reads g.minimap_routes unchecked; without build_driving_and_minimap before it, this would go
    // through an empty reference. The route object being switched off does not matter here.
    renderer.route  = engine::Ref<kits::minimap::MinimapRoute>(g.minimap_routes->get<kits::minimap::MinimapRoute>());
    g.minimap_render = engine::Ref<kits::minimap::MinimapRenderer>(renderer);

    a.caption = engine::Ref<engine::Text>(label(hud, "caption", "", {0, -300}, {1100, 60}, 26));

    // A rect without an image, there only to hold the pause button, so that switching this one
    // object shows or hides what sits in it.
    g.mobile_btn = Object(object(a, "mobile_btn", &hud));
    g.mobile_btn->add<engine::UiRect>().fill_parent();
    button(a, "pause", *g.mobile_btn, "gameplay.pause", {-560, 300}, {100, 56});
    g.health_btn     = Object(button(a, "health_btn", hud, "gameplay.ju_health", {-420, 300}, {120, 56}));
    g.Door_btn_Enter = Object(button(a, "Door_btn_Enter", hud, "gameplay.car_enter", {300, 0}));
    g.Door_btn_Exit  = Object(button(a, "Door_btn_Exit", hud, "gameplay.car_exit", {300, 80}));
    g.helecopter_enter = Object(button(a, "helecopter_enter", hud, "gameplay.helecpter_enter", {300, -80}));
    g.helecopter_exit  = Object(button(a, "helecopter_exit", hud, "gameplay.helecpter_exit", {300, 160}));
    g.damage_repair    = Object(button(a, "damage_repair", hud, "gameplay.repairplayer", {300, 240}));
    // These two call operations of CarSwapManager, not of the controller. They go back to the
    // caller as plain pointers, and no controller field refers to them.
    HudButtons takeover;
    takeover.enter_car = &button(a, "enterCarButton", hud, "CarSwapManager.OnEnterCarButtonPressed", {480, 0});
    takeover.exit_car  = &button(a, "exitCarButton", hud, "CarSwapManager.ExitCar", {480, 80});
    g.heli_slider       = engine::Ref<engine::Slider>(lift_lever(a, hud));
    g.bike_btn          = Object(vehicle_choice(a, hud));
    g.rcc_canvas        = Object(driving_controls(a, hud));
    g.instructions_cartrigger =
        Object(panel(a, "instructions_cartrigger", hud, {0, 220}, {700, 60}, {0, 0, 0, 0.5f}));
    label(*g.instructions_cartrigger, "text", "Get out of the car to start the mission", {0, 0}, {680, 50});

    start_offers(a, hud);
    g.mission_des_panel = Object(mission_offer(a, hud));
    g.pausepanel        = Object(pause_panel(a, hud));
    g.mission_passed    = Object(panel(a, "mission_passed", hud, {0, 0}, {640, 360}, kModalPanel));
    label(*g.mission_passed, "title", "Mission passed", {0, 100}, {600, 60}, 40);
    button(a, "countiune_level", *g.mission_passed, "gameplay.countiune_level", {0, -80}, {240, 60});
    g.failpanel = Object(panel(a, "failpanel", hud, {0, 0}, {640, 360}, kModalPanel));
    label(*g.failpanel, "title", "Mission failed", {0, 100}, {600, 60}, 40);
    button(a, "Restart", *g.failpanel, "gameplay.Restart", {-140, -80});
    button(a, "home", *g.failpanel, "gameplay.home", {140, -80});
    // The loading cover spans the screen; a medium-rectangle ad may stand in its middle, so its
    // text stands beside it.
    g.loadingpanel = Object(panel(a, "loadingpanel", screen, {0, 0}, {1280, 720}, {0, 0, 0, 0.9f}));
    // Replaces the fixed 1280 by 720 size. The panel's parent is the screen and not the safe area,
    // so the cover also reaches the strips that the safe area leaves free.
    g.loadingpanel->get<engine::UiRect>()->fill_parent();
    SceneObject& beside = object(a, "beside the ad", g.loadingpanel.get());
    beside.add<engine::UiRect>().fill_parent();
    auto& beside_area       = beside.add<engine::SafeArea>();
    beside_area.region      = engine::SafeRegion::left_of_centre;
    beside_area.design_size = {320, 200};
    label(beside, "text", "Loading...", {0, 0}, {300, 60}, 36);
    g.load_ad = Object(panel(a, "load_ad", hud, {0, 0}, {640, 200}, {0, 0, 0, 0.85f}));
    label(*g.load_ad, "text", "Ad loading...", {0, 0}, {600, 60}, 32);

    // The lift lever is missing from this list because CombatHud::on_update switches it, following
    // the helicopter's exit button. The start offers were hidden as they were built.
    hide({g.load_ad.get(), g.loadingpanel.get(), g.pausepanel.get(), g.failpanel.get(), g.mission_passed.get(),
          g.mission_des_panel.get(), g.Door_btn_Enter.get(), g.Door_btn_Exit.get(), g.helecopter_enter.get(),
          g.helecopter_exit.get(), g.damage_repair.get(), g.bike_btn.get(), g.rcc_canvas.get(),
          g.instructions_cartrigger.get(), takeover.enter_car, takeover.exit_car});

    // Has to come after the fields are filled in: require keeps a copy of the reference, so a
    // field assigned later would still be reported as empty. The loop goes through pointers to the
    // fields, and each name must be spelled like its field for the report to make sense.
    for (auto [name, ref] : {std::pair{"load_ad", &g.load_ad}, {"musicon", &g.musicon}, {"sounddon", &g.sounddon},
                             {"musiccoff", &g.musiccoff}, {"sounddoff", &g.sounddoff}, {"bike_btn", &g.bike_btn},
                             {"failpanel", &g.failpanel}, {"mobile_btn", &g.mobile_btn}, {"pausepanel", &g.pausepanel},
                             {"rcc_canvas", &g.rcc_canvas}, {"health_btn", &g.health_btn},
                             {"loadingpanel", &g.loadingpanel}, {"damage_repair", &g.damage_repair},
                             {"Door_btn_Exit", &g.Door_btn_Exit}, {"mission_passed", &g.mission_passed},
                             {"Door_btn_Enter", &g.Door_btn_Enter}, {"helecopter_exit", &g.helecopter_exit},
                             {"helecopter_enter", &g.helecopter_enter}, {"mission_des_panel", &g.mission_des_panel},
                             {"instructions_cartrigger", &g.instructions_cartrigger}})
        a.require("gameplay", name, *ref);
    a.require("gameplay", "heli_slider", g.heli_slider);
    a.require("gameplay", "minimap_render", g.minimap_render);
    // The 5 is the least number of entries expected, matching the five missions built by the loops
    // above.
    a.require_all("gameplay", "missions_panel", g.missions_panel, 5);
    a.require_all("gameplay", "mission_des_btn_minimap", g.mission_des_btn_minimap, 5);
    return takeover;
}

// The 1280 and 720 repeat the design size given to the safe area in build_hud; change them
// together.
void spread_hud(Assembly& a) {
    engine::anchor_to_sides(*a.hud, 1280, 300);
    engine::anchor_to_ends(*a.hud, 720, 150);
}

}  // namespace scenes::city_play
