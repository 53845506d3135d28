/*
 * Assembles the main menu: a 3D garage with the cars and character models, and a canvas with the
 * panels that work on them. One `Menu` value is passed through the builders and carries pointers
 * to the controllers, so a builder can wire its buttons to components made by an earlier one.
 * Buttons name their operation as text and are given the component that receives it. Per-car lists
 * on several controllers are filled in car order and share one index. After the panels and sounds
 * are built, the last step registers checks on the fields and on the lengths of those lists.
 */
#include "scenes/main_menu_scene.h"

#include <array>
#include <string>

#include "engine/core/engine.h"
#include "engine/media/audio_source.h"
#include "engine/render/assets.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/frontend/garage_camera_orbit.h"
#include "game/frontend/menu_controller.h"
#include "game/frontend/player_selection_controller.h"
#include "game/frontend/profile_select.h"
#include "game/frontend/set_color.h"
#include "game/frontend/set_player_texture.h"
#include "game/frontend/set_spoiler.h"
#include "game/frontend/set_wheels.h"
#include "game/frontend/sound_controller.h"
#include "game/shell/loading.h"
#include "kits/tween/tween.h"
#include "scenes/menu_extras.h"
#include "scenes/reward_screens.h"
#include "scenes/scene_checks.h"
#include "scenes/shared_assets.h"
#include "scenes/shown_car_name.h"
#include "scenes/shown_control_type.h"
#include "scenes/ui_art.h"
#include "scenes/ui_builder.h"

namespace scenes {

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// --- the cars on offer: name, price, ownership key and stat fills (speed, acceleration,
// handling, brakes). The first is free; 1500 coins buy the second or the third, not the fourth.
struct CarOffer {
    const char*          name;
    int                  price;
    // Copied into CarPrefName at the car's index. Changing the text makes the car look for its
    // ownership under another key.
    const char*          ownership_key;
    std::array<float, 4> stats;
};
// Needs one row per kPlayerCars. More rows do not compile, but a missing row is filled with zeros:
// its price would be 0 and its name a null pointer, which build_car then assigns to a string.
constexpr std::array<CarOffer, kPlayerCars> kCars{{
    {"Street Coupe", 0, "car_owned_0", {0.55f, 0.50f, 0.60f, 0.50f}},
    {"City Racer", 800, "car_owned_1", {0.70f, 0.65f, 0.60f, 0.60f}},
    {"Muscle GT", 1500, "car_owned_2", {0.85f, 0.80f, 0.50f, 0.65f}},
    {"Hyper X", 3000, "car_owned_3", {0.98f, 0.95f, 0.85f, 0.90f}},
}};
// Same order as CarOffer::stats; label j stands beside the bar that takes stat j.
constexpr std::array<const char*, 4> kStatNames{"Speed", "Acceleration", "Handling", "Brakes"};
// The city scene has its own constants for the sets and spoilers, with the same values. A set
// added here does not appear on the city's cars until that count is raised too.
constexpr int kWheelSets = 3;
constexpr int kSpoilers  = 2;
constexpr int kAvatars   = 4;
constexpr int kFlags     = 4;

// Gives the buttons made in a loop different names: the argument stands in brackets at the end, so
// wheel set 2 ends in "(2)".
std::string with_arg(const std::string& operation, int arg) {
    return ui::operation_short_name(operation) + "(" + std::to_string(arg) + ")";
}

std::shared_ptr<engine::Material> plain_material(const std::string& name, const Vec4& colour) {
    // Has to be asked before the fetch below, after which the name would be known in either case.
    // The colour is set just for a new material, so a later call with the same name and another
    // colour gets the first colour.
    bool fresh    = !engine::assets().has_material(name);
    auto material = engine::assets().material(name);
    if (fresh) material->set_color(engine::Material::kColour, colour);
    return material;
}

// Takes a list because the character's body wears two materials on one mesh; the other shapes pass
// one.
engine::MeshRenderer& add_shape(engine::SceneObject& object, engine::PrimitiveShape shape,
                                std::vector<std::shared_ptr<engine::Material>> materials) {
    auto& renderer     = object.add<engine::MeshRenderer>();
    renderer.mesh      = engine::assets().primitive(shape);
    renderer.materials = std::move(materials);
    return renderer;
}

// Position and scale are relative to the parent, so a part follows its car or figure when that is
// moved or hidden.
engine::SceneObject& shape_child(engine::SceneObject& parent, std::string name, engine::PrimitiveShape shape,
                                 std::shared_ptr<engine::Material> material, Vec3 position, Vec3 scale) {
    engine::SceneObject& child = parent.add_child(std::move(name));
    child.transform.set_local_position(position);
    child.transform.set_local_scale(scale);
    add_shape(child, shape, {std::move(material)});
    return child;
}

// Everything the menu scene's assembly hands from one part to the next.
struct Menu {
    engine::Scene&             scene;
    SceneChecks&               checks;
    // These start null and are filled as the build goes on: `menu` and `sound` in
    // build_main_menu_scene, `select` to `spoiler` in build_garage, `profile` in
    // build_profile_panel. A builder that uses one must run after the step that sets it.
    MenuController*            menu   = nullptr;
    SoundController*           sound  = nullptr;
    PlayerSelectionController* select = nullptr;
    Set_Color*                 paint  = nullptr;
    Set_player_texture*        skins  = nullptr;
    Set_Wheels*                wheels = nullptr;
    Set_Spoiler*               spoiler = nullptr;
    Profile_Select*            profile = nullptr;
};

// A menu button: its operation, then the click sound.
engine::Button& menu_button(Menu& m, engine::SceneObject& parent, std::string name, std::string label, Vec2 position,
                            std::string operation, engine::Component* target, std::vector<engine::Value> args = {},
                            Vec2 size = {240, 64}) {
    // Wires the operation first, so the sound follows it. `m.sound` is read at this moment and
    // must already be set. An empty name is passed on as it is, for buttons that no other code
    // here looks up.
    engine::Button& b = ui::action_button(parent, std::move(name), std::move(label), position, std::move(operation), target,
                                          std::move(args), size);
    wire_button(b, "SoundController.PlayClick", m.sound);
    return b;
}

// --- the 3D garage: the four cars with their stock wheels, three wheel sets and two spoilers,
// the two character models, the camera and a light

struct CarParts {
    // The wheel and spoiler records of one car, filled while its model is built and then moved
    // into two different components.
    Set_Wheels::CarTyreData     tyres;
    Set_Spoiler::CarSpoilerData spoilers;
};

// Hands the model back through `model` and the records through the return value, because the model
// goes into four lists and the records into one list each.
CarParts build_car(engine::SceneObject& garage, int car, engine::Ref<engine::SceneObject>& model) {
    engine::SceneObject& root = garage.add_child(ui::indexed("players", car));
    model                     = root;
    const auto paint          = car_paint_material(car);
    shape_child(root, "body", engine::PrimitiveShape::cube, paint, {0, 0.6f, 0}, {2, 0.7f, 4.2f});
    shape_child(root, "cabin", engine::PrimitiveShape::cube, paint, {0, 1.2f, -0.2f}, {1.7f, 0.6f, 2});

    CarParts parts;
    // Both names come from the offer table, as does the name given to the paint record, so the
    // three records of a car agree.
    parts.tyres.CarName    = kCars[std::size_t(car)].name;
    parts.spoilers.CarName = kCars[std::size_t(car)].name;
    // Front left, front right, rear left, rear right. The stock wheel and the three alternatives
    // at position p share corner p.
    const std::array<Vec3, 4> corners{{{-1, 0.35f, 1.4f}, {1, 0.35f, 1.4f}, {-1, 0.35f, -1.4f}, {1, 0.35f, -1.4f}}};
    // List p holds the wheels for corner p and its index is the set: set 1 at the rear left corner
    // is tyre_3_prefab[1]. These point into `parts`, so they are good just while this function
    // runs.
    std::array<std::vector<engine::Ref<engine::SceneObject>>*, 4> positions{
        &parts.tyres.tyre_1_prefab, &parts.tyres.tyre_2_prefab, &parts.tyres.tyre_3_prefab, &parts.tyres.tyre_4_prefab};
    const auto stock = plain_material("wheel_stock", {0.1f, 0.1f, 0.1f, 1});
    // Each corner gets its stock wheel, which stays visible, and then the hidden alternatives in
    // set order. The order of the pushes is what ties an index to a set.
    for (int p = 0; p < 4; ++p) {
        parts.tyres.tyre_Old.push_back(
            shape_child(root, ui::indexed("tyre_Old", p), engine::PrimitiveShape::cylinder, stock, corners[std::size_t(p)], {0.7f, 0.25f, 0.7f}));
        for (int set = 0; set < kWheelSets; ++set) {
            const auto rim = plain_material("wheel_set_" + std::to_string(set), {0.3f + 0.3f * float(set), 0.3f, 0.35f, 1});
            engine::SceneObject& wheel = shape_child(root, ui::indexed("tyre_" + std::to_string(p + 1) + "_prefab", set),
                                                     engine::PrimitiveShape::cylinder, rim, corners[std::size_t(p)], {0.75f, 0.28f, 0.75f});
            wheel.set_active(false);
            positions[std::size_t(p)]->push_back(wheel);
        }
    }
    const auto wing = plain_material("spoiler", {0.15f, 0.15f, 0.18f, 1});
    for (int s = 0; s < kSpoilers; ++s) {
        // The second spoiler is higher and deeper than the first: height 1.1 against 1.3, depth
        // 0.5 against 0.7.
        engine::SceneObject& spoiler = shape_child(root, ui::indexed("spoilers", s), engine::PrimitiveShape::cube, wing,
                                                   {0, 1.1f + 0.2f * float(s), -2}, {1.8f, 0.08f, 0.5f + 0.2f * float(s)});
        spoiler.set_active(false);
        parts.spoilers.spoilers.push_back(spoiler);
    }
    return parts;
}

void build_character_models(Menu& m, engine::SceneObject& garage) {
    engine::SceneObject& gangster = garage.add_child("gangster");
    // Eight units away from the cars, which stand at the garage's origin, so the camera can look
    // at one group without the other in front of it. The group stays off until something shows it.
    gangster.transform.set_local_position({0, 0, 8});
    gangster.set_active(false);
    m.menu->gangster = gangster;
    for (int model = 0; model < kCharacterModels; ++model) {
        engine::SceneObject& figure = gangster.add_child(ui::indexed("activeplayer", model));
        // The same two materials go on the body and, in the same order, into the record below.
        // Texturing the record's materials therefore changes the figure itself.
        const auto           skin_a = character_skin_material(model, 0);
        const auto           skin_b = character_skin_material(model, 1);
        engine::SceneObject& body   = figure.add_child("body");
        body.transform.set_local_position({0, 1, 0});
        add_shape(body, engine::PrimitiveShape::capsule, {skin_a, skin_b});
        shape_child(figure, "head", engine::PrimitiveShape::sphere, skin_b, {0, 2.1f, 0}, {0.5f, 0.5f, 0.5f});
        // Model 0 alone starts visible inside the group; the figures stand on the same spot and
        // would overlap if both were on.
        figure.set_active(model == 0);
        m.skins->activeplayer.push_back(figure);
        m.skins->cars.push_back({"character " + std::to_string(model), {skin_a, skin_b}, character_skin_textures(model)});
    }
    engine::SceneObject& pos = garage.add_child("camera_pos");
    // The same x and z as the character group and 1 above its ground, which is the height of the
    // middle of a figure's body.
    pos.transform.set_local_position({0, 1, 8});
    m.menu->camera_pos = pos;
}

// Adds the five garage components before the loop, because each pass appends to their lists.
// `m.menu` has to be set beforehand, since the character models and the camera are stored in it.
void build_garage(Menu& m) {
    engine::SceneObject& garage = m.scene.create("Garage");
    m.select  = &garage.add<PlayerSelectionController>();
    m.paint   = &garage.add<Set_Color>();
    m.skins   = &garage.add<Set_player_texture>();
    m.wheels  = &garage.add<Set_Wheels>();
    m.spoiler = &garage.add<Set_Spoiler>();

    shape_child(garage, "floor", engine::PrimitiveShape::plane, plain_material("garage_floor", {0.3f, 0.3f, 0.32f, 1}),
                {0, 0, 0}, {40, 1, 40});
    for (int car = 0; car < kPlayerCars; ++car) {
        engine::Ref<engine::SceneObject> model;
        CarParts                         parts = build_car(garage, car, model);
        // The same model goes into four lists in one pass, so index `car` names one car for
        // selection, paint, wheels and spoilers alike.
        m.select->players.push_back(model);
        m.paint->activeplayer.push_back(model);
        m.wheels->activeplayer.push_back(model);
        m.spoiler->activeplayer.push_back(model);
        // The material is fetched by car number, the same way build_car fetched it for the body
        // and cabin, so painting this record is meant to reach the model on show.
        m.paint->cars.push_back({kCars[std::size_t(car)].name, car_paint_material(car), car_paint_textures(car)});
        m.wheels->cars.push_back(std::move(parts.tyres));
        m.spoiler->cars.push_back(std::move(parts.spoilers));
    }
    build_character_models(m, garage);

    engine::SceneObject& camera = garage.add_child("cameraa");
    camera.add<engine::Camera>();
    auto& orbit      = camera.add<GarageCameraOrbit>();
    orbit.autoRotate = false;  // the showroom turns only while the player drags it
    // Close to where the camera starts: 4 up and 8 back is about 8.9 from the origin, so the view
    // hardly jumps when the orbit takes over.
    orbit.distance   = 9;
    camera.transform.set_position({0, 4, -8});
    camera.transform.set_euler({20, 0, 0});
    m.menu->cameraa = camera;

    engine::SceneObject& sun = garage.add_child("light");
    sun.add<engine::Light>();
    sun.transform.set_euler({50, -30, 0});
}

// --- the panels

// The player's coins: the amount, right-aligned, with the coin icon after it.
engine::Text& coin_label(Menu& m, engine::SceneObject& panel, int index, Vec2 position) {
    // Measured from the middles, the label is 260 wide at -40 and ends at +90, while the icon is
    // 44 wide at +115 and begins at +93. The amount grows to the left, so a long number does not
    // run into the coin.
    engine::Text& label = ui::text(panel, ui::indexed("UserMoney", index), "0", position - Vec2(40, 0), {260, 50}, 32);
    label.alignment     = engine::TextAlignment::middle_right;
    ui::picture(panel, "coin icon", "coin", position + Vec2(115, 0), {44, 44}).raycast_target = false;
    // The panels ask for index 0, then 2, then 1, so the list may have to grow past a gap. After
    // the modes panel it has three entries with the middle one empty, and the players panel fills
    // that one.
    if (m.menu->UserMoney.size() <= std::size_t(index)) m.menu->UserMoney.resize(std::size_t(index) + 1);
    m.menu->UserMoney[std::size_t(index)] = label;
    return label;
}

// `shown` is what the controller switches on and off; the contents go into the safe area inside
// it. The colour is fully transparent, so the 3D garage stays visible behind the buttons.
void build_main_panel(Menu& m, engine::SceneObject& canvas) {
    engine::SceneObject& shown = ui::panel(canvas, "MainMenuPanel", false, {0, 0, 0, 0});
    m.menu->MainMenuPanel      = shown;
    engine::SceneObject& panel = ui::safe_area(shown);
    ui::text(panel, "title", "STREETLINE", {0, 290}, {800, 90}, 64);
    coin_label(m, panel, 0, {480, 320});
    // Operations are named as text, so the compiler does not notice when a method of the
    // controller is renamed; the strings in this file have to follow.
    const std::string menu = "MenuController.";
    menu_button(m, panel, "", "Play", {-420, 120}, menu + "LoadModes", m.menu);
    menu_button(m, panel, "", "Cars", {-420, 40}, menu + "LoadPlayers", m.menu);
    menu_button(m, panel, "", "Character", {-420, -40}, menu + "player_costomization", m.menu);
    menu_button(m, panel, "", "Settings", {-420, -120}, menu + "LoadSettings", m.menu);
    menu_button(m, panel, "", "Exit", {-420, -200}, menu + "LoadExit", m.menu);
    menu_button(m, panel, "", "Daily reward", {420, 120}, menu + "daily_reward_scene_change", m.menu);
    menu_button(m, panel, "RateUs", "Rate us", {-480, -300}, menu + "ask_for_rating", m.menu, {}, {180, 50});
    menu_button(m, panel, "", "Privacy", {-290, -300}, menu + "Privacy", m.menu, {}, {180, 50});
    menu_button(m, panel, "", "More games", {-100, -300}, menu + "MoreGames", m.menu, {}, {180, 50});
    menu_button(m, panel, "", "Highway", {90, -300}, menu + "Crosspromo", m.menu, {}, {180, 50});
    menu_button(m, panel, "", "Harbour", {280, -300}, menu + "Crosspromo_mainmenu", m.menu, {}, {180, 50});
    // Both screens are children of this panel and so are hidden with it. The second takes the
    // sound controller by reference, which is why it must exist by now.
    build_timed_reward_screen(panel, {420, -100});
    build_free_coins_offer(panel, *m.sound);
}

void build_modes_panel(Menu& m, engine::SceneObject& canvas) {
    engine::SceneObject& shown = ui::panel(canvas, "ModesPanel", false, ui::kScreenColour);
    m.menu->ModesPanel         = shown;
    engine::SceneObject& panel = ui::safe_area(shown);
    ui::text(panel, "title", "Choose a mode", {0, 250}, {800, 80}, 48);
    coin_label(m, panel, 2, {480, 320});
    menu_button(m, panel, "", "Free roam", {0, 40}, "MenuController.scene_change", m.menu, {}, {320, 90});
    // Goes back to the car choice, not to the main panel, although the main panel's Play button
    // also leads here.
    menu_button(m, panel, "", "Back", {-480, -300}, "MenuController.LoadPlayers", m.menu);
}

// A message panel with an OK button that hides it.
engine::SceneObject& message_panel(Menu& m, engine::SceneObject& parent, const std::string& name, const std::string& message) {
    // A dialog over a dark cover, so nothing of the screen below shows through its text.
    engine::SceneObject& panel = ui::panel(parent, name, false, {0, 0, 0, 0.85f});
    // The texts and the button go into the safe area, while the dark cover on the panel itself
    // still fills the screen.
    engine::SceneObject& safe  = ui::safe_area(panel);
    ui::picture(safe, "dialog", "", {0, 0}, {760, 300}, {0.12f, 0.14f, 0.2f, 1}).raycast_target = false;
    ui::text(safe, "message", message, {0, 60}, {700, 100}, 36).word_wrap = true;
    // The panel passes its own address as the argument, so one operation can serve each message
    // panel. The panel must live as long as its button, which holds because the button is inside
    // it.
    menu_button(m, safe, "", "OK", {0, -80}, "MenuController.CurrentModeGameObject", m.menu, {engine::Value(&panel)});
    return panel;
}

// There is one set of four bars for the whole panel. Each car's record refers to these same bars
// and brings its own four numbers, so showing another car refills them instead of swapping them.
void build_stat_bars(Menu& m, engine::SceneObject& panel) {
    std::vector<engine::Ref<engine::Image>> bars;
    for (int j = 0; j < int(kStatNames.size()); ++j) {
        // Rows step down by 45 from -20: -20, -65, -110 and -155.
        const float y = -20.0f - 45.0f * float(j);
        ui::text(panel, ui::indexed("stat", j), kStatNames[std::size_t(j)], {-470, y}, {200, 40}, 24).alignment =
            engine::TextAlignment::middle_right;
        // A full dark bar is made first and the live bar second at the same place, so the unfilled
        // rest shows the dark one. The live bar starts empty.
        ui::filled_bar(panel, ui::indexed("stat_back", j), {-260, y}, {220, 24}, 1, {0.2f, 0.2f, 0.2f, 1});
        engine::Image& bar = ui::filled_bar(panel, ui::indexed("Fillbar", j), {-260, y}, {220, 24}, 0);
        // Squashes the bar to 0.4 of its height and lets it spring back to 1, slightly past it on
        // the way, in 0.3 seconds. It does not play on enable; the selection controller is given
        // the tween.
        auto&          pop = bar.object().add<kits::tween::Tween>();
        pop.target         = kits::tween::TweenTarget::local_scale;
        pop.from           = {1, 0.4f, 1, 1};
        pop.to             = {1, 1, 1, 1};
        pop.duration       = 0.3;
        pop.easing         = kits::tween::Easing::out_back;
        m.select->Fillbar.push_back(pop);
        bars.push_back(bar);
    }
    // Name, bars, numbers, price and key are pushed in the same pass, because the lists are read
    // by the car's index and are checked for equal length at the end.
    for (int car = 0; car < kPlayerCars; ++car) {
        const auto& offer = kCars[std::size_t(car)];
        m.select->_CarStats.push_back({offer.name, bars, std::vector<float>(offer.stats.begin(), offer.stats.end())});
        m.select->CarPrice.push_back(offer.price);
        m.select->CarPrefName.push_back(offer.ownership_key);
    }
}

// Paint panels (one per car, only the shown car's is visible), then the wheel and spoiler choices
// that work on whichever car is shown.
void build_garage_options(Menu& m, engine::SceneObject& panel) {
    // The heights 120, 30 and -60 are repeated by the button rows below, so a title and its row
    // have to be moved together.
    for (const auto& [title, y] : {std::pair{"Paint", 120.0f}, {"Wheels", 30.0f}, {"Spoiler", -60.0f}})
        ui::text(panel, std::string(title) + " row", title, {150, y}, {150, 50}, 26).alignment = engine::TextAlignment::middle_right;
    for (int car = 0; car < kPlayerCars; ++car) {
        engine::SceneObject& paints = ui::rect(panel, ui::indexed("texturePanels", car), {420, 120}, {360, 80});
        // The visible panel matches the first car. Each panel sits at the same place, so two
        // switched on together would lie over each other.
        paints.set_active(car == 0);
        for (int paint = 0; paint < kPaintsPerCar; ++paint)
            menu_button(m, paints, with_arg("Set_Color.SetTextureForCurrentCar", paint), "Paint " + std::to_string(paint + 1),
                        {-120.0f + 120.0f * float(paint), 0}, "Set_Color.SetTextureForCurrentCar", m.paint, {paint}, {110, 60});
        m.paint->texturePanels.push_back(paints);
    }
    // Three wheel buttons at 300, 420 and 540 and two spoiler buttons at 360 and 480 are both
    // centred on 420, like the paint row.
    for (int set = 0; set < kWheelSets; ++set)
        menu_button(m, panel, with_arg("Set_Wheels.SetTyresForCurrentCar", set), "Wheels " + std::to_string(set + 1),
                    {300.0f + 120.0f * float(set), 30}, "Set_Wheels.SetTyresForCurrentCar", m.wheels, {set}, {110, 60});
    for (int s = 0; s < kSpoilers; ++s)
        menu_button(m, panel, with_arg("Set_Spoiler.SetSpoilerForCurrentCar", s), "Spoiler " + std::to_string(s + 1),
                    {360.0f + 120.0f * float(s), -60}, "Set_Spoiler.SetSpoilerForCurrentCar", m.spoiler, {s}, {110, 60});
}

void build_players_panel(Menu& m, engine::SceneObject& canvas) {
    engine::SceneObject& shown = ui::panel(canvas, "PlayersPanel", false, {0, 0, 0, 0});
    m.menu->PlayersPanel       = shown;
    engine::SceneObject& panel = ui::safe_area(shown);
    ui::text(panel, "title", "Choose your car", {0, 300}, {800, 70}, 44);
    coin_label(m, panel, 1, {480, 320});
    const std::string select = "PlayerSelectionController.";
    menu_button(m, panel, "", "<", {-560, 150}, select + "Prev", m.select, {}, {90, 90});
    // The arrows and the car's name keep to the left column, clear of the car turning in the middle.
    menu_button(m, panel, "", ">", {-160, 150}, select + "Next", m.select, {}, {90, 90});
    engine::Text& car_name = ui::text(panel, "car name", "", {-360, 225}, {300, 56}, 36);
    panel.add<ShownCarName>().label = car_name;
    ui::text(panel, "price title", "Price", {-440, 60}, {120, 50}, 28).alignment = engine::TextAlignment::middle_right;
    // Starts at "0" and is filled by the selection controller, which keeps the reference. Right
    // alignment keeps the last digit next to the coin whatever the length of the price.
    m.select->CarPriceText = ui::text(panel, "CarPriceText", "0", {-310, 60}, {120, 50}, 32);
    m.select->CarPriceText->alignment = engine::TextAlignment::middle_right;
    ui::picture(panel, "price coin", "coin", {-225, 60}, {40, 40}).raycast_target = false;
    build_stat_bars(m, panel);
    // Play and Buy occupy the same spot. The selection controller gets both objects so that it can
    // show the one that fits the car; with both on, one would cover the other.
    m.select->PlayButton = menu_button(m, panel, "PlayButton", "Play", {0, -290}, "MenuController.LoadModes", m.menu).object();
    engine::Button& buy  = menu_button(m, panel, "BuyButton", "Buy", {0, -290}, select + "PurchaseTruck", m.select);
    m.select->BuyButton  = buy.object();
    build_garage_options(m, panel);
    menu_button(m, panel, "", "Back", {-480, -300}, "MenuController.LoadMenu", m.menu);
    // The two messages hang on `shown`, not on the safe area, so that their cover reaches the
    // screen's edges, and they come last so that they lie over the controls.
    m.select->NotEnoughMoneyPanel  = alert_screen(shown, "NotEnoughMoneyPanel", "Not enough coins",
                                                  "Watch a video in the main menu for free coins, or pick another car.");
    m.select->congratulationsPanel = message_panel(m, shown, "congratulationsPanel", "Congratulations! The car is yours.");
}

void build_customization_panel(Menu& m, engine::SceneObject& canvas) {
    engine::SceneObject& shown   = ui::panel(canvas, "player_customization", false, {0, 0, 0, 0});
    m.menu->player_customization = shown;
    engine::SceneObject& panel   = ui::safe_area(shown);
    ui::text(panel, "title", "Your character", {0, 300}, {800, 70}, 44);
    // The second button is the fixed point at x = 360: skin 0 stands at 230 and skin 2 would stand
    // at 490. The skin number is also the argument, so it must be valid for each model, as the
    // button does not know which one is shown.
    for (int skin = 0; skin < kSkinsPerModel; ++skin)
        menu_button(m, panel, with_arg("Set_player_texture.SetTextureForCurrentCar", skin), "Skin " + std::to_string(skin + 1),
                    {360.0f + 130.0f * float(skin - 1), -150}, "Set_player_texture.SetTextureForCurrentCar", m.skins, {skin},
                    {120, 60});
    // Puts the other model out (and back again); skins then go to it.
    menu_button(m, panel, "", "Other character", {420, -240}, "Set_player_texture.show_next_model", m.skins, {}, {300, 60});
    menu_button(m, panel, "", "Back", {-480, -300}, "MenuController.LoadMenu", m.menu);
}

void build_settings_panel(Menu& m, engine::SceneObject& canvas) {
    engine::SceneObject& shown = ui::panel(canvas, "SettingsPanel", false, ui::kScreenColour);
    m.menu->SettingsPanel      = shown;
    engine::SceneObject& panel = ui::safe_area(shown);
    ui::text(panel, "title", "Settings", {0, 280}, {600, 70}, 44);
    const std::string sound = "SoundController.";
    ui::text(panel, "music", "Music", {-200, 160}, {200, 50}, 30);
    // The label tells the present state, so the button reading "On" calls MusicOff and the one
    // reading "Off" calls MusicOn. The two share a place and one should be visible at a time; the
    // sound pair below works the same way.
    m.sound->musicon   = menu_button(m, panel, "musicon", "On", {60, 160}, sound + "MusicOff", m.sound, {}, {160, 60}).object();
    m.sound->musiccoff = menu_button(m, panel, "musiccoff", "Off", {60, 160}, sound + "MusicOn", m.sound, {}, {160, 60}).object();
    ui::text(panel, "sound", "Sound", {-200, 70}, {200, 50}, 30);
    m.sound->sounddon  = menu_button(m, panel, "sounddon", "On", {60, 70}, sound + "SoundOff", m.sound, {}, {160, 60}).object();
    m.sound->sounddoff = menu_button(m, panel, "sounddoff", "Off", {60, 70}, sound + "SoundOn", m.sound, {}, {160, 60}).object();
    ui::text(panel, "controls", "Driving controls", {0, -20}, {600, 50}, 30);
    // Collects the button images in the order of the control types, so image c belongs to the
    // choice that passes c to ChangeControl. The four stand at -300, -100, 100 and 300.
    auto& shown_type = panel.add<ShownControlType>();
    for (int c = 0; c < 4; ++c)
        shown_type.buttons.push_back(
            menu_button(m, panel, with_arg("MenuController.ChangeControl", c), control_type_name(c),
                        {-300.0f + 200.0f * float(c), -100}, "MenuController.ChangeControl", m.menu, {c}, {180, 60})
                .object()
                .get<engine::Image>());
    shown_type.label = ui::text(panel, "chosen controls", "", {0, -150}, {600, 34}, 24);
    menu_button(m, panel, "", "Remove ads", {0, -200}, "AdsController.RemoveAds", nullptr, {}, {260, 60});
    menu_button(m, panel, "", "Back", {-480, -300}, "MenuController.LoadMenu", m.menu);
    build_ad_test_panel(panel, *m.sound);
}

void build_exit_panel(Menu& m, engine::SceneObject& canvas) { m.menu->ExitPanel = exit_question(canvas, *m.menu); }

// Picture buttons of the profile; child 0 of each is its picked mark.
std::vector<engine::Ref<engine::Button>> choice_buttons(Menu& m, engine::SceneObject& parent, const std::string& field,
                                                        const std::string& operation, const std::string& picture, int count,
                                                        float y) {
    // The index in this list is the choice number: button i shows picture i and passes i to the
    // operation.
    std::vector<engine::Ref<engine::Button>> buttons;
    for (int i = 0; i < count; ++i) {
        engine::Button& b = ui::button(parent, ui::indexed(field, i), "", {-270.0f + 120.0f * float(i), y}, {100, 100});
        b.object().get<engine::Image>()->picture = picture + std::to_string(i);
        b.object().get<engine::Image>()->colour  = {1, 1, 1, 1};
        // Made right after the button so that it becomes child 0; adding another child before it
        // would break the lookup of the mark.
        engine::SceneObject& mark = ui::stretched(b.object(), "mark");
        mark.add<engine::Image>().picture = "choice_mark";
        // The mark covers the whole button, so without this it would catch the taps meant for the
        // button beneath.
        mark.get<engine::Image>()->raycast_target = false;
        mark.set_active(false);
        // Wired by hand in the same order as menu_button, operation first and sound second,
        // because these buttons are made without an action.
        wire_button(b, operation, m.profile, {i});
        wire_button(b, "SoundController.PlayClick", m.sound);
        buttons.push_back(b);
    }
    return buttons;
}

// A choice row with its confirm button, which puts the row away.
engine::Button& choice_row(Menu& m, engine::SceneObject& panel, const std::string& row_name, const std::string& row_title,
                           const std::string& confirm_name,
                           float y, std::vector<engine::Ref<engine::Button>>& buttons, const std::string& field,
                           const std::string& operation, const std::string& picture, int count) {
    engine::SceneObject& row = ui::rect(panel, row_name, {0, y}, {700, 110});
    ui::text(row, "row title", row_title, {-440, 0}, {160, 50}, 28).alignment = engine::TextAlignment::middle_right;
    // Fills the caller's list, which is a field of the profile component, while the confirm button
    // goes back as the return value. One call thus sets two fields.
    buttons                  = choice_buttons(m, row, field, operation, picture, count, 0);
    // The row passes itself to the operation, so the button puts away its own row and leaves the
    // other one alone.
    engine::Button& confirm  = menu_button(m, row, confirm_name, "OK", {250, 0}, "MenuController.CurrentModeGameObject",
                                           m.menu, {engine::Value(&row)}, {100, 80});
    // Starts disabled, so a row cannot be confirmed before something enables the button.
    confirm.interactable     = false;
    return confirm;
}

void build_profile_panel(Menu& m, engine::SceneObject& canvas) {
    engine::SceneObject& shown = ui::panel(canvas, "profilepanel", false, ui::kScreenColour);
    m.menu->profilepanel       = shown;
    // Must be set before the rows below, which wire their buttons to it and fill its lists.
    m.profile                  = &shown.add<Profile_Select>();
    engine::SceneObject& panel = ui::safe_area(shown);
    ui::text(panel, "title", "Your profile", {0, 310}, {700, 70}, 44);

    engine::TextInput& name = ui::text_input(panel, "name entry", "Your name", {-250, 220});
    name.character_limit    = 16;
    name.content_type       = engine::ContentType::name;
    // The text object is renamed to the field that refers to it, and the age entry does the same.
    // The component reads the typed text through this reference, not through the input itself.
    name.text_component->object().name = "placeholder_Name";
    m.profile->placeholder_Name = name.text_component;
    wire_entry(name, "Profile_Select.Creats", m.profile);
    engine::TextInput& age = ui::text_input(panel, "age entry", "Age", {250, 220}, {200, 60});
    // Three characters of whole-number input; this limits the length but not the value, so 999
    // still fits.
    age.character_limit    = 3;
    age.content_type       = engine::ContentType::integer_number;
    age.text_component->object().name = "placeholder_Age";
    m.profile->placeholder_Age = age.text_component;
    wire_entry(age, "Profile_Select.Age_Save", m.profile);

    m.profile->Slelect_button_Avatar = choice_row(m, panel, "avatars", "Avatar", "Slelect_button_Avatar", 80, m.profile->buttons_Avatar,
                                                  "buttons_Avatar", "Profile_Select.Profile_Avayar_Change", "avatar_", kAvatars);
    m.profile->Slelect_button_flag = choice_row(m, panel, "flags", "Flag", "Slelect_button_flag", -70, m.profile->buttons_Flag,
                                                "buttons_Flag", "Profile_Select.Flag_Change", "flag_", kFlags);
    // These names must match what choice_buttons builds from the same prefix and count, or the
    // stored picture for choice i would differ from the one on its button.
    for (int i = 0; i < kAvatars; ++i) m.profile->Avtars_Profile_Seleted.push_back("avatar_" + std::to_string(i));
    for (int i = 0; i < kFlags; ++i) m.profile->Flag_Profile_Seleted.push_back("flag_" + std::to_string(i));
    menu_button(m, panel, "", "Save", {0, -260}, "Profile_Select.save", m.profile, {}, {260, 70});
}

void build_loading_screen(Menu& m, engine::SceneObject& canvas) {
    // The component sits on this holder and not on the screen, which starts hidden. It can
    // therefore be active before the screen is shown and be the one to show it.
    engine::SceneObject& holder  = ui::stretched(canvas, "_loading");
    auto&                loading = holder.add<Loading>();
    engine::SceneObject& screen  = ui::panel(holder, "loadingScreen", false, {0.02f, 0.02f, 0.05f, 1});
    // The centre holds a medium-rectangle ad while the city loads: the title goes to its left,
    // the bar and its percentage to its right.
    engine::SceneObject& left  = ui::safe_area(screen, "left", engine::SafeRegion::left_of_centre, {320, 400});
    engine::SceneObject& right = ui::safe_area(screen, "right", engine::SafeRegion::right_of_centre, {320, 400});
    ui::text(left, "title", "Entering the city", {0, 0}, {300, 140}, 40).word_wrap = true;
    // As with the stat bars, a full dark bar lies behind an empty live one, so the part still to
    // come is visible from the start.
    ui::filled_bar(right, "bar_back", {0, 20}, {280, 36}, 1, {0.2f, 0.2f, 0.2f, 1});
    loading.loadingScreen = screen;
    loading.loadingSlider = ui::filled_bar(right, "loadingSlider", {0, 20}, {280, 36}, 0);
    loading.loadingText   = ui::text(right, "loadingText", "", {0, -50}, {280, 70}, 40);
    // The menu controller gets both the screen object and the component, because it has a separate
    // field for each.
    m.menu->loading       = screen;
    m.menu->_loading      = loading;
    m.checks.require(loading, "Loading", "loadingScreen", &Loading::loadingScreen);
    m.checks.require(loading, "Loading", "loadingSlider", &Loading::loadingSlider);
    m.checks.require(loading, "Loading", "loadingText", &Loading::loadingText);
}

void build_audio(Menu& m, engine::SceneObject& canvas) {
    auto& music       = canvas.add_child("BGMusic").add<engine::AudioSource>();
    // Clip and loop are set here but playback is not started; the sound controller gets the source
    // and decides.
    music.clip        = menu_music();
    music.loop        = true;
    m.sound->BGMusic  = music;
    m.sound->audioSource   = canvas.add_child("audioSource").add<engine::AudioSource>();
    m.sound->clickSounds   = click_clips();
    m.sound->isaudiosource = true;
}

// Runs last because it reads through the pointers in `m`, `profile` included, and a null one would
// crash here. The typed checks take a member pointer; the ones with a function test what a single
// field cannot show, such as lists that must match in length.
void require_menu_fields(Menu& m) {
    auto& c = m.checks;
    c.require(*m.menu, "MenuController", "MainMenuPanel", &MenuController::MainMenuPanel);
    c.require(*m.menu, "MenuController", "ExitPanel", &MenuController::ExitPanel);
    c.require(*m.menu, "MenuController", "SettingsPanel", &MenuController::SettingsPanel);
    c.require(*m.menu, "MenuController", "ModesPanel", &MenuController::ModesPanel);
    c.require(*m.menu, "MenuController", "player_customization", &MenuController::player_customization);
    c.require(*m.menu, "MenuController", "PlayersPanel", &MenuController::PlayersPanel);
    c.require(*m.menu, "MenuController", "gangster", &MenuController::gangster);
    c.require(*m.menu, "MenuController", "profilepanel", &MenuController::profilepanel);
    c.require(*m.menu, "MenuController", "UserMoney", &MenuController::UserMoney);
    // The field check above does not fix a length, and the three panels use indexes 0 to 2. The
    // function holds a Ref and tests it first, so it answers false when the controller is gone.
    c.require("MenuController", "UserMoney (three labels)", m.menu->object().name,
              [menu = engine::Ref<MenuController>(m.menu)] { return menu && menu->UserMoney.size() >= 3; });
    c.require(*m.menu, "MenuController", "loading", &MenuController::loading);
    c.require(*m.menu, "MenuController", "_loading", &MenuController::_loading);
    c.require(*m.menu, "MenuController", "cameraa", &MenuController::cameraa);
    c.require(*m.menu, "MenuController", "camera_pos", &MenuController::camera_pos);

    c.require(*m.sound, "SoundController", "BGMusic", &SoundController::BGMusic);
    c.require(*m.sound, "SoundController", "musiccoff", &SoundController::musiccoff);
    c.require(*m.sound, "SoundController", "sounddoff", &SoundController::sounddoff);
    c.require(*m.sound, "SoundController", "musicon", &SoundController::musicon);
    c.require(*m.sound, "SoundController", "sounddon", &SoundController::sounddon);
    c.require(*m.sound, "SoundController", "audioSource", &SoundController::audioSource);
    c.require(*m.sound, "SoundController", "clickSounds", &SoundController::clickSounds);

    c.require(*m.select, "PlayerSelectionController", "players", &PlayerSelectionController::players);
    c.require(*m.select, "PlayerSelectionController", "Fillbar", &PlayerSelectionController::Fillbar);
    c.require(*m.select, "PlayerSelectionController", "PlayButton", &PlayerSelectionController::PlayButton);
    c.require(*m.select, "PlayerSelectionController", "CarPrice", &PlayerSelectionController::CarPrice);
    c.require(*m.select, "PlayerSelectionController", "CarPriceText", &PlayerSelectionController::CarPriceText);
    c.require(*m.select, "PlayerSelectionController", "CarPrefName", &PlayerSelectionController::CarPrefName);
    c.require(*m.select, "PlayerSelectionController", "BuyButton", &PlayerSelectionController::BuyButton);
    c.require(*m.select, "PlayerSelectionController", "NotEnoughMoneyPanel", &PlayerSelectionController::NotEnoughMoneyPanel);
    c.require(*m.select, "PlayerSelectionController", "congratulationsPanel", &PlayerSelectionController::congratulationsPanel);
    // Stats, prices and keys must have one entry per car, and a record needs at least as many
    // numbers as bars. With four bars, a car with three numbers fails, since the fourth bar would
    // have no value.
    c.require("PlayerSelectionController", "_CarStats", m.select->object().name,
              [s = engine::Ref<PlayerSelectionController>(m.select)] {
                  if (!s || s->_CarStats.size() != s->players.size()) return false;
                  for (const auto& record : s->_CarStats)
                      if (!is_field_set(record.CarStatsFillImg) || record.Stats.size() < record.CarStatsFillImg.size()) return false;
                  return s->CarPrice.size() == s->players.size() && s->CarPrefName.size() == s->players.size();
              });

    c.require(*m.paint, "Set_Color", "activeplayer", &Set_Color::activeplayer);
    c.require(*m.paint, "Set_Color", "texturePanels", &Set_Color::texturePanels);
    // A paint record is needed for each car, with a material and its textures. Comparing with
    // `activeplayer` catches a car added to one list but not to the other.
    c.require("Set_Color", "cars", m.paint->object().name, [p = engine::Ref<Set_Color>(m.paint)] {
        if (!p || p->cars.size() != p->activeplayer.size()) return false;
        for (const auto& car : p->cars)
            if (!car.carMaterial || !is_field_set(car.carTextures)) return false;
        return true;
    });
    c.require(*m.skins, "Set_player_texture", "activeplayer", &Set_player_texture::activeplayer);
    // Two materials are the minimum because the figure's body is drawn with two; a record with one
    // fails even if that one is set.
    c.require("Set_player_texture", "cars", m.skins->object().name, [p = engine::Ref<Set_player_texture>(m.skins)] {
        if (!p || p->cars.size() != p->activeplayer.size()) return false;
        for (const auto& model : p->cars)
            if (model.carMaterial.size() < 2 || !is_field_set(model.carMaterial) || !is_field_set(model.carTextures)) return false;
        return true;
    });
    c.require(*m.wheels, "Set_Wheels", "activeplayer", &Set_Wheels::activeplayer);
    // The four corner lists and the stock wheels are tested separately, so one forgotten corner is
    // enough to fail the car.
    c.require("Set_Wheels", "cars", m.wheels->object().name, [p = engine::Ref<Set_Wheels>(m.wheels)] {
        if (!p || p->cars.size() != p->activeplayer.size()) return false;
        for (const auto& car : p->cars)
            if (!is_field_set(car.tyre_1_prefab) || !is_field_set(car.tyre_2_prefab) || !is_field_set(car.tyre_3_prefab) ||
                !is_field_set(car.tyre_4_prefab) || !is_field_set(car.tyre_Old))
                return false;
        return true;
    });
    c.require(*m.spoiler, "Set_Spoiler", "activeplayer", &Set_Spoiler::activeplayer);
    // Equal list lengths are not enough: a car whose spoiler list is not set fails as well.
    c.require("Set_Spoiler", "cars", m.spoiler->object().name, [p = engine::Ref<Set_Spoiler>(m.spoiler)] {
        if (!p || p->cars.size() != p->activeplayer.size()) return false;
        for (const auto& car : p->cars)
            if (!is_field_set(car.spoilers)) return false;
        return true;
    });

    c.require(*m.profile, "Profile_Select", "Slelect_button_Avatar", &Profile_Select::Slelect_button_Avatar);
    c.require(*m.profile, "Profile_Select", "Slelect_button_flag", &Profile_Select::Slelect_button_flag);
    c.require(*m.profile, "Profile_Select", "buttons_Avatar", &Profile_Select::buttons_Avatar);
    c.require(*m.profile, "Profile_Select", "buttons_Flag", &Profile_Select::buttons_Flag);
    c.require(*m.profile, "Profile_Select", "placeholder_Name", &Profile_Select::placeholder_Name);
    c.require(*m.profile, "Profile_Select", "placeholder_Age", &Profile_Select::placeholder_Age);
}

}  // namespace

// The order matters. The two controllers come first because the garage stores objects in one and
// the buttons need the other. The garage precedes the panels because they wire buttons to its
// components. Checks follow when the fields are filled.
void build_main_menu_scene(engine::Scene& scene) {
    Menu                 m{scene, checks_of(scene)};
    engine::SceneObject& canvas = ui::canvas(scene, "MainMenu");
    m.menu  = &canvas.add<MenuController>();
    m.sound = &canvas.add<SoundController>();
    hold_ui_art(canvas);
    build_garage(m);
    // Made before the panels so that they lie above it. Its colour has an alpha of 0.35, where the
    // loading scene's background is opaque.
    ui::backdrop(canvas, "background", "menu_background", {0.05f, 0.07f, 0.12f, 0.35f});
    build_main_panel(m, canvas);
    build_modes_panel(m, canvas);
    build_players_panel(m, canvas);
    build_customization_panel(m, canvas);
    build_settings_panel(m, canvas);
    build_exit_panel(m, canvas);
    build_profile_panel(m, canvas);
    build_loading_screen(m, canvas);
    build_audio(m, canvas);
    require_menu_fields(m);
}

}  // namespace scenes
