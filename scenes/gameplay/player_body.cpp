/*
 * Builds the walking player: a physical body with a figure, a weapon and health, and beside it a
 * rig object that holds the camera and the on-foot control. Handles to both go into the gameplay
 * controller, where the missions and the movement stick read them. A second step adds the car
 * takeover to that same body, so it can run only once the body exists and the controller's
 * rcc_camera is set. The player's death is passed on by calling an operation by name.
 */
#include "scenes/gameplay/player_body.h"

#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_renderer.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/gameplay/playercollision.h"
#include "game/city/life/car_swap_manager.h"
#include "game/city/life/character_identifier.h"
#include "kits/character/health.h"
#include "kits/character/on_foot_rig.h"
#include "kits/character/ride_action.h"
#include "kits/character/weapon.h"
#include "kits/minimap/minimap_camera.h"
#include "kits/traffic/traffic_car.h"
#include "kits/vehicle/vehicle_camera.h"
#include "scenes/city/limb_swing.h"
#include "scenes/gameplay/car_parts.h"
#include "scenes/gameplay/takeover_car_templates.h"

namespace scenes::city_play {

namespace {

// One drawn piece, placed in the body's own space with y = 0 at the feet. Its name is also the key
// that finds its swing in kSwinging and tilts the gun arm, so renaming a piece means changing
// those too.
struct FigurePart {
    const char*            name;
    engine::PrimitiveShape shape;
    int                    skin;  // which of the two skin materials
    engine::Vec3           at;
    engine::Vec3           scale;
};

// Ten drawn parts, children 1 to 10 of the body.
constexpr FigurePart kFigure[] = {
    {"hips", engine::PrimitiveShape::cube, 1, {0, 0.95f, 0}, {0.42f, 0.25f, 0.25f}},
    {"torso", engine::PrimitiveShape::cube, 0, {0, 1.35f, 0}, {0.48f, 0.55f, 0.28f}},
    {"head", engine::PrimitiveShape::sphere, 0, {0, 1.82f, 0}, {0.3f, 0.32f, 0.3f}},
    {"arm L", engine::PrimitiveShape::capsule, 0, {-0.33f, 1.35f, 0}, {0.13f, 0.3f, 0.13f}},
    {"arm R", engine::PrimitiveShape::capsule, 0, {0.3f, 1.4f, 0.22f}, {0.13f, 0.3f, 0.13f}},
    {"leg L", engine::PrimitiveShape::capsule, 1, {-0.12f, 0.45f, 0}, {0.16f, 0.42f, 0.16f}},
    {"leg R", engine::PrimitiveShape::capsule, 1, {0.12f, 0.45f, 0}, {0.16f, 0.42f, 0.16f}},
    {"shoe L", engine::PrimitiveShape::cube, 1, {-0.12f, 0.05f, 0.05f}, {0.14f, 0.1f, 0.26f}},
    {"shoe R", engine::PrimitiveShape::cube, 1, {0.12f, 0.05f, 0.05f}, {0.14f, 0.1f, 0.26f}},
    {"cap", engine::PrimitiveShape::cylinder, 1, {0, 2.0f, 0}, {0.32f, 0.06f, 0.32f}},
};

// The parts that swing as the player walks, with the length from each one's centre up to its
// hip or shoulder and the side of the step it takes; a shoe swings with its leg.
struct SwingingPart {
    const char* name;
    float       half_length;
    float       side;
};
// A shoe's length has to reach its leg's hip: the leg's centre at 0.45 plus 0.42 puts the hip at
// 0.87, and the shoe sits at 0.05, which leaves 0.82. Each shoe also has its leg's side, or the
// two would part at a step. The right arm is absent because it holds the gun.
constexpr SwingingPart kSwinging[] = {
    {"arm L", 0.3f, 1}, {"leg L", 0.42f, -1}, {"leg R", 0.42f, 1}, {"shoe L", 0.82f, -1}, {"shoe R", 0.82f, 1},
};

void add_figure(SceneObject& body) {
    auto& walk = body.add<scenes::LimbSwing>();
    for (const FigurePart& p : kFigure) {
        SceneObject& piece = body.add_child(p.name);
        piece.transform.set_local_position(p.at);
        piece.transform.set_local_scale(p.scale);
        if (std::string_view(p.name) == "arm R") piece.transform.set_local_rotation(engine::euler(80, 0, 0));  // holds the gun out
        auto& skinned = piece.add<engine::SkinnedRenderer>();
        skinned.mesh  = engine::Mesh::primitive(p.shape);
        skinned.materials = {character_skin_material(p.skin)};
        // At most one row matches; a part without one, such as the head, is not given to the walk
        // at all.
        for (const SwingingPart& swing : kSwinging)
            if (std::string_view(p.name) == swing.name) walk.add_limb(piece, swing.half_length, swing.side);
    }
}

SceneObject& add_weapon(Assembly& a, SceneObject& body) {
    SceneObject& gun = body.add_child("weapon");
    gun.transform.set_local_position({0.3f, 1.3f, 0.45f});
    const auto steel = paint("weapon_steel", {0.2f, 0.2f, 0.22f, 1});
    part(gun, "barrel", engine::PrimitiveShape::cube, steel, {0, 0.04f, 0.15f}, {0.1f, 0.12f, 0.6f});
    part(gun, "grip", engine::PrimitiveShape::cube, paint("weapon_grip", {0.35f, 0.22f, 0.12f, 1}), {0, -0.1f, -0.05f},
         {0.09f, 0.22f, 0.12f});
    part(gun, "sight", engine::PrimitiveShape::cube, paint("weapon_sight", {0.95f, 0.6f, 0.1f, 1}), {0, 0.12f, 0.38f},
         {0.04f, 0.05f, 0.05f});
    auto& weapon     = gun.add<kits::character::Weapon>();
    weapon.use_input = true;
    // The zone layers are left out so that a shot passes through a mission's start area instead of
    // stopping at it.
    weapon.hit_mask  = engine::LayerMask::default_raycast().without(a.layers.zones).without(a.layers.car_zones);
    weapon.aim_mask  = engine::LayerMask::of_layers({a.layers.enemies});
    return gun;
}

}  // namespace

// Entry 0 gives the first material and any other number the second.
std::shared_ptr<engine::Material> character_skin_material(int entry) {
    return entry == 0 ? paint("character_skin_0_0", {0.75f, 0.25f, 0.2f, 1}) : paint("character_skin_0_1", {0.15f, 0.17f, 0.3f, 1});
}

void build_player_body(Assembly& a) {
    gameplay& g = *a.controller;

    SceneObject& body = object(a, "Gangster");
    body.tag          = "Player";
    body.layer        = a.layers.player;
    body.transform.set_position_and_rotation(a.place("player_spawn"), a.heading("player_spawn"));
    // The weapon goes in first and so is child 0, which leaves 1 to 10 to the figure's parts;
    // swapping these two calls would shift the parts' positions.
    add_weapon(a, body);
    add_figure(body);
    auto& capsule  = body.add<engine::CapsuleCollider>();
    capsule.center = {0, 1, 0};
    auto& rb       = body.add<engine::RigidBody>();
    rb.mass        = 75;
    // Physics may push the body but not topple it.
    rb.constraints = engine::Constraints::freeze_rotation;
    auto& health      = body.add<kits::character::Health>();
    health.health     = kPlayerHealth;
    health.max_health = kPlayerHealth;
    health.on_death.add([] { call_operation("gameplay.counterplayer"); });
    body.add<Playercollision>();
    body.add<kits::character::RideAction>();
    add_minimap_view(body);
    body.add<characterIdentifier>().characterName = CustomNames::charactersName::trapper;

    // The rig is a separate object with the camera as its child, so hiding it takes the camera
    // away too while the body keeps its own state. MoveStick counts the player as walking only
    // when both are shown.
    SceneObject& rig_object = object(a, "jutps");
    SceneObject& camera     = rig_object.add_child("camera");
    camera.add<engine::Camera>().depth = 0;
    auto& rig  = rig_object.add<kits::character::OnFootRig>();
    rig.body   = Object(body);
    rig.camera = Object(camera);

    g.Gangster     = Object(body);
    g.jutps        = Object(rig_object);
    // Has to follow the line that sets g.Gangster, whose value it takes; the assignment replaces
    // whatever the list held.
    g.activeplayer = {g.Gangster};
    a.require("gameplay", "Gangster", g.Gangster);
    a.require("gameplay", "jutps", g.jutps);
    a.require("OnFootRig", "body", rig.body);
    a.require("OnFootRig", "camera", rig.camera);
}

// Call after build_player_body and once rcc_camera is set, as both g.Gangster and g.rcc_camera are
// dereferenced here. The canvas and the rig are also read at this moment, so they must be in the
// controller by then.
void connect_takeover(Assembly& a, SceneObject& enter_button, SceneObject& exit_button) {
    gameplay& g    = *a.controller;
    auto&     swap = g.Gangster->add<CarSwapManager>();
    swap.carLayer  = engine::LayerMask::of_layers({kits::traffic::traffic_layer()});
    swap.rccCarPrefab   = takeover_car_templates();
    swap.enterCarButton = Object(enter_button);
    swap.exitCarButton  = Object(exit_button);
    swap.rccCamera      = Object(g.rcc_camera->object());
    swap.rccCanvas      = g.rcc_canvas;
    swap.playerToDisable = g.Gangster;
    swap.jutnps          = g.jutps;
    swap.exitanim        = takeover_exit_controller();
    a.require("CarSwapManager", "enterCarButton", swap.enterCarButton);
    a.require("CarSwapManager", "exitCarButton", swap.exitCarButton);
    a.require("CarSwapManager", "rccCamera", swap.rccCamera);
    a.require("CarSwapManager", "rccCanvas", swap.rccCanvas);
    a.require("CarSwapManager", "playerToDisable", swap.playerToDisable);
    a.require("CarSwapManager", "jutnps", swap.jutnps);
    // Each template is checked under its own indexed name, such as "rccCarPrefab[2]", so a missing
    // one can be told from the others.
    for (std::size_t i = 0; i < swap.rccCarPrefab.size(); ++i)
        a.require("CarSwapManager", indexed("rccCarPrefab", i), swap.rccCarPrefab[i]);
}

}  // namespace scenes::city_play
