/*
 * Builds the player's vehicles into the city: four cars, two two-wheelers, a parked and a flyable
 * helicopter, and a garage object that holds the wheel and spoiler choices. The public build
 * function calls build_car for i = 0 to 3, and each call appends car i's objects to parallel lists
 * on the `gameplay` controller, so one index means the same car across those lists. The wheel and
 * spoiler records are filled in the same loop and moved into the garage components later, beside
 * copies of the finished car list. The controller's fields are registered as required at the end,
 * once they have been filled.
 */
#include "scenes/gameplay/player_vehicles.h"

#include <iterator>

#include "engine/media/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/city/gameplay/gameplay.h"
#include "game/frontend/set_spoiler.h"
#include "game/frontend/set_wheels.h"
#include "kits/character/rideable.h"
#include "kits/helicopter/collectable.h"
#include "kits/helicopter/flight_controller.h"
#include "kits/vehicle/vehicle_camera.h"
#include "scenes/gameplay/car_parts.h"

namespace scenes::city_play {

namespace {

// player_car_paint reads this table with `car & 3`, so it has to keep four entries: with fewer the
// read would run past the end, and a fifth would not be reached.
constexpr engine::Vec4 kCarColours[4] = {{0.8f, 0.1f, 0.1f, 1}, {0.1f, 0.3f, 0.85f, 1}, {0.95f, 0.75f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1}};
// Half the width reaches the car's flank and 1.2 more leaves room for a standing figure. It is
// used negated, because the driver's door is on the negative x side.
constexpr float        kSide          = kCarWidth * 0.5f + 1.2f;  // beside the driver's door
constexpr engine::Vec3 kHelicopterBox{2.4f, 2.4f, 5};
constexpr float        kHelicopterDoorSide = 3;  // from the parked helicopter's middle to where the body gets out

std::shared_ptr<engine::Material> figure_material() { return paint("car_figure", {0.75f, 0.25f, 0.2f, 1}); }

// The figure comes back inactive, so a new car looks empty; the caller keeps the reference and
// stores it in the controller's list.
SceneObject& figure(SceneObject& parent, std::string name, const engine::Vec3& at) {
    SceneObject& f = part(parent, std::move(name), engine::PrimitiveShape::capsule, figure_material(), at, {0.5f, 0.9f, 0.5f});
    f.set_active(false);
    return f;
}

// The alternative wheel sets and spoilers the garage switches, hidden until chosen.
void add_garage_parts(SceneObject& car, const CarShell& shell, Set_Wheels::CarTyreData& tyres,
                      Set_Spoiler::CarSpoilerData& spoilers, int index) {
    // Wheel w goes into list w, and its place in that list is its set number: the fourth wheel of
    // set 2 becomes tyre_4_prefab[2]. Changing the nesting of the loops keeps this, but skipping a
    // wheel would shift the later sets.
    std::vector<engine::Ref<SceneObject>>* positions[4] = {&tyres.tyre_1_prefab, &tyres.tyre_2_prefab,
                                                           &tyres.tyre_3_prefab, &tyres.tyre_4_prefab};
    for (int set = 0; set < kWheelSets; ++set) {
        // Red rises by 0.3 a set, giving 0.3, 0.6 and 0.9, so the three sets can be told apart.
        const auto rim = paint("wheel_set_" + std::to_string(set), {0.3f + 0.3f * float(set), 0.3f, 0.35f, 1});
        for (int w = 0; w < 4; ++w) {
            // Takes the stock wheel's position, so a switched wheel appears exactly where the old
            // one was. The shell must bring at least four wheels, as w runs to 3 without a bounds
            // check.
            SceneObject& wheel = part(car, "wheel set " + std::to_string(set) + " " + std::to_string(w),
                                      engine::PrimitiveShape::cylinder, rim, shell.wheels[w]->transform.local_position(),
                                      {0.72f, 0.14f, 0.72f});
            // part() is given position and scale but no rotation; without this copy the cylinder
            // would not lie along the axle as the stock wheel does.
            wheel.transform.set_local_rotation(shell.wheels[w]->transform.local_rotation());
            wheel.set_active(false);
            positions[w]->push_back(Object(wheel));
        }
    }
    for (SceneObject* stock : shell.wheels) tyres.tyre_Old.push_back(Object(*stock));
    for (int k = 0; k < kSpoilers; ++k) {
        // Spoiler 0 sits at height 1.15 and spoiler 1 at 1.25, both 0.2 inside the rear edge of
        // the body. Blue goes from 0.1 to 0.5 between them.
        SceneObject& spoiler = part(car, "spoiler " + std::to_string(k), engine::PrimitiveShape::cube,
                                    paint("spoiler_" + std::to_string(k), {0.1f, 0.1f, 0.1f + 0.4f * float(k), 1}),
                                    {0, 1.15f + 0.1f * float(k), -kCarLength * 0.5f + 0.2f}, {kCarWidth, 0.08f, 0.35f});
        spoiler.set_active(false);
        spoilers.spoilers.push_back(Object(spoiler));
    }
    // Counted from one, so index 0 gives "car 1". Both records carry the same text for the same
    // car.
    tyres.CarName    = "car " + std::to_string(index + 1);
    spoilers.CarName = tyres.CarName;
}

// Must run for i = 0, 1, 2, 3 in that order: i picks the names and places, but the lists grow by
// push_back, so a skipped or repeated car would put the index out of step with the car.
void build_car(Assembly& a, int i, Set_Wheels::CarTyreData& tyres, Set_Spoiler::CarSpoilerData& spoilers) {
    gameplay&         g     = *a.controller;
    const std::string place = indexed("car_spawn", std::size_t(i));
    SceneObject&      car   = object(a, indexed("cars", std::size_t(i)));
    // The pose is set before the children are made, because the zone and the start place further
    // down read world positions that depend on it.
    car.transform.set_position_and_rotation(a.place(place), a.heading(place));

    // Child 0: the marker over a car not yet driven; getting in switches it off for good.
    part(car, indexed("marker", std::size_t(i)), engine::PrimitiveShape::sphere, paint("car_marker", {0.2f, 1, 0.3f, 1}), {0, 2.6f, 0}, {0.5f, 0.5f, 0.5f});
    // This object is the hinge. The panel is 1.0 long and shifted back by 0.5, so it reaches from
    // z = -1 to z = 0 here, and turning the object swings the panel about its front edge.
    SceneObject& door = object(a, indexed("Car_Door", std::size_t(i)), &car);
    door.transform.set_local_position({-kCarWidth * 0.5f, 0.6f, 0.6f});
    part(door, "panel", engine::PrimitiveShape::cube, player_car_paint(i), {0, 0, -0.5f}, {0.06f, 0.6f, 1.0f});
    door.add<engine::Animator>().set_controller(door_shut_controller());

    SceneObject& idle = figure(car, indexed("playeridle", std::size_t(i)), {-0.4f, 1.0f, 0.1f});
    // Replaces the standing scale that figure() gave, so the driver is small enough for the cabin.
    idle.transform.set_local_scale({0.45f, 0.5f, 0.45f});
    // The two figures and the two place objects below share one spot, {-kSide, 0.9, 0.6}. Move
    // them together, or the figure will stand away from the place that goes with it.
    SceneObject& getin   = figure(car, indexed("Playergetin", std::size_t(i)), {-kSide, 0.9f, 0.6f});
    SceneObject& getexit = figure(car, indexed("Playergetexit", std::size_t(i)), {-kSide, 0.9f, 0.6f});
    SceneObject& getin_place = object(a, indexed("Playerpositiongetin", std::size_t(i)), &car);
    getin_place.transform.set_local_position({-kSide, 0.9f, 0.6f});
    SceneObject& exit_place = object(a, indexed("Playerpositionexit", std::size_t(i)), &car);
    exit_place.transform.set_local_position({-kSide, 0.9f, 0.6f});
    SceneObject& camera = object(a, indexed("carenterCamera", std::size_t(i)), &car);
    camera.transform.set_local_position({-5, 2.4f, 4});
    // From {-5, 2.4, 4} this direction leads to {0, 0.9, 0.6}, which is level with the getting-in
    // figure, so the door side of the car is in view. Moving the camera means working the
    // direction out again.
    camera.transform.set_local_rotation(engine::look_rotation(engine::Vec3(5, -1.5f, -3.4f)));
    camera.add<engine::Camera>().depth = 2;
    camera.set_active(false);
    // Stands 0.3 further out than the figures, at half the car's width plus 1.5. The zone below is
    // kCarWidth + 3.5 wide and so reaches half the width plus 1.75, which leaves 0.25 to spare; a
    // larger offset or a narrower zone would put the body outside it.
    SceneObject& reappear = object(a, indexed("playerpos", std::size_t(i)), &car);
    reappear.transform.set_local_position({-kSide - 0.3f, 0.05f, 0.6f});
    // The boarding zone rides with the car and meets only the on-foot body.
    zone(a, "Player" + std::to_string(i + 1), car.transform.position(), {kCarWidth + 3.5f, 2.5f, kCarLength + 2}, &car,
         a.layers.car_zones);
    // Centres the zone on the car whatever position it was created with. The name must match the
    // one passed to zone() above, since the found child is used without a null check.
    car.find_child("Player" + std::to_string(i + 1))->transform.set_local_position({0, 0, 0});

    // The shell comes after the marker so that the marker stays child 0, and before the garage
    // parts because they copy its wheels.
    const CarShell shell = add_car_shell(car, player_car_paint(i));
    add_garage_parts(car, shell, tyres, spoilers, i);
    make_drivable(car);

    // One push per list and per call keeps the lists parallel; a new per-car list needs its push
    // here and its count check in build_player_vehicles.
    g.cars.push_back(Object(car));
    g.Car_Door.push_back(Object(door));
    g.playeridle.push_back(Object(idle));
    g.Playergetin.push_back(Object(getin));
    g.Playergetexit.push_back(Object(getexit));
    g.Playerpositiongetin.push_back(Object(getin_place));
    g.Playerpositionexit.push_back(Object(exit_place));
    g.carenterCamera.push_back(Object(camera));
    g.playerpos.push_back(Object(reappear));
    // The body's start place for this car: beside it, inside its boarding zone.
    g.gamestart_pos.push_back(Object(placement(a, indexed("gamestart_pos", std::size_t(i)),
                                               reappear.transform.position(), car.transform.rotation())));
}

// The stand is made first so that it is child 0. The paint is named after the ride, which keeps
// the bike's colour apart from the cycle's.
SceneObject& build_two_wheeler(Assembly& a, const std::string& name, const std::string& place, const engine::Vec4& colour,
                               float max_speed) {
    SceneObject& ride = object(a, name);
    ride.transform.set_position_and_rotation(a.place(place), a.heading(place));
    part(ride, "stand", engine::PrimitiveShape::cube, paint("stand", {0.3f, 0.3f, 0.3f, 1}), {0.2f, 0.15f, 0}, {0.05f, 0.3f, 0.05f});
    part(ride, "frame", engine::PrimitiveShape::cube, paint(name + "_paint", colour), {0, 0.6f, 0}, {0.25f, 0.35f, 1.5f});
    // A wheel 0.66 across with its middle at 0.33 just touches the ground. The quarter turn about
    // z lays the cylinder's axis across the ride.
    for (float z : {-0.65f, 0.65f})
        part(ride, z < 0 ? "wheel back" : "wheel front", engine::PrimitiveShape::cylinder, paint("car_tyre", {0.07f, 0.07f, 0.07f, 1}),
             {0, 0.33f, z}, {0.66f, 0.08f, 0.66f})
            .transform.set_local_rotation(engine::euler(0, 0, 90));
    auto& box  = ride.add<engine::BoxCollider>();
    box.center = {0, 0.6f, 0};
    box.size   = {0.6f, 1.0f, 1.9f};
    auto& body       = ride.add<engine::RigidBody>();
    body.mass        = 150;
    // Without this, a push or a turn would tip over a body that stands on two wheels.
    body.constraints = engine::Constraints::freeze_rotation;
    ride.add<kits::character::Rideable>().max_speed = max_speed;
    add_minimap_view(ride);
    return ride;
}

// Fuel and missiles hanging in the air ahead of the pad, higher one after another; each comes
// back a while after it is taken.
void add_helicopter_pickups(Assembly& a, const engine::Vec3& pad, const engine::Quat& heading) {
    // Offsets are relative to the pad and turned by its heading, so z counts forwards from
    // wherever the pad faces. With no turn, the second pickup is 18 to the side, 22 up and 50
    // ahead.
    const engine::Vec3 offsets[] = {{0, 14, 25}, {18, 22, 50}, {-18, 30, 75}};
    const auto         glow      = paint("helicopter_pickup", {1, 0.8f, 0.1f, 1});
    for (std::size_t i = 0; i < std::size(offsets); ++i) {
        SceneObject& pickup = zone(a, "heli pickup", pad + heading * offsets[i], {4, 4, 4});
        part(pickup, "look", engine::PrimitiveShape::sphere, glow, {0, 2, 0}, {1.4f, 1.4f, 1.4f});
        auto& gift           = pickup.add<kits::helicopter::Collectable>();
        gift.fuel            = 30;
        gift.missiles        = 2;
        gift.respawn_seconds = 45;
    }
}

// The parked and the flying helicopter stand on the bottom of their box, as they are drawn: landed,
// the hull rests on the ground rather than a box's half height above it.
void add_hull_collider(SceneObject& helicopter) {
    auto& box  = helicopter.add<engine::BoxCollider>();
    box.size   = kHelicopterBox;
    // With a height of 2.4 the centre lies at 1.2, so the box spans 0 to 2.4 above the object's
    // origin.
    box.center = {0, kHelicopterBox.y * 0.5f, 0};
}

// The camera of the flight: behind and above the helicopter, looking down past it at the city.
// A child of the flyable helicopter, it is on exactly while the helicopter is flown.
void add_flight_camera(SceneObject& flyable, SceneObject& flying_body) {
    SceneObject& eye = flyable.add_child("helicopter camera");
    eye.add<engine::Camera>().depth = 1;
    auto& chase    = eye.add<kits::vehicle::VehicleCamera>();
    // Follows the child with the rigid body: moving that body does not move its parent, so a
    // camera aimed at the parent would be left behind.
    chase.target   = engine::Ref<SceneObject>(flying_body);
    chase.distance = 16;
    chase.height   = 7;
    chase.follow   = 4;
}

// The parked and the flying machine are separate object trees at one pad. The flyable one is
// switched off at the end, so the scene starts with just the parked one in view.
void build_helicopters(Assembly& a) {
    gameplay&          g   = *a.controller;
    const engine::Vec3 pad = a.place("heli_pad");
    const auto         hull = paint("helicopter_hull", {0.2f, 0.35f, 0.2f, 1});

    SceneObject& parked = object(a, "helicopter_dummy");
    parked.transform.set_position_and_rotation(pad, a.heading("heli_pad"));
    part(parked, "hull", engine::PrimitiveShape::sphere, hull, {0, 1.4f, 0}, {2.4f, 2.0f, 4.2f});
    part(parked, "tail", engine::PrimitiveShape::cube, hull, {0, 1.6f, -3.2f}, {0.3f, 0.4f, 3});
    add_hull_collider(parked);
    // The boarding zone goes where the parked helicopter goes; its first child is the marker.
    SceneObject& heli_zone = zone(a, "helecopter", pad, {7, 3, 9}, &parked);
    heli_zone.transform.set_local_position({0, 0, 0});
    part(heli_zone, "helecopter marker", engine::PrimitiveShape::sphere, paint("car_marker", {0.2f, 1, 0.3f, 1}), {0, 4.2f, 0},
         {0.6f, 0.6f, 0.6f});

    SceneObject& flyable = object(a, "helecopter");
    flyable.transform.set_position(pad);
    // The shadow has to be made before the model, because the model is expected as child 1. It is
    // turned flat and raised by 0.02 so that it does not flicker against the ground.
    part(flyable, "shadow", engine::PrimitiveShape::quad, paint("shadow", {0, 0, 0, 0.3f}), {0, 0.02f, 0}, {3, 5, 1})
        .transform.set_local_rotation(engine::euler(90, 0, 0));
    SceneObject& model = object(a, "helicopter_model", &flyable);
    part(model, "hull", engine::PrimitiveShape::sphere, hull, {0, 1.4f, 0}, {2.4f, 2.0f, 4.2f});
    part(model, "tail", engine::PrimitiveShape::cube, hull, {0, 1.6f, -3.2f}, {0.3f, 0.4f, 3});
    part(model, "rotor", engine::PrimitiveShape::cube, paint("rotor", {0.1f, 0.1f, 0.1f, 1}), {0, 2.6f, 0}, {9, 0.05f, 0.3f});
    add_hull_collider(model);
    auto& body       = model.add<engine::RigidBody>();
    body.mass        = 2000;
    // With gravity off the body does not sink when no force acts on it, so its height is left to
    // the flight controller.
    body.use_gravity = false;
    body.constraints = engine::Constraints::freeze_rotation;
    model.add<kits::helicopter::FlightController>();
    add_minimap_view(model);
    add_flight_camera(flyable, model);
    flyable.set_active(false);

    add_helicopter_pickups(a, pad, a.heading("heli_pad"));

    g.helicopter_dummy = Object(parked);
    g.helecopter       = Object(flyable);
    g.helicopter_model = Object(model);
    // The body gets out beside the parked helicopter, wherever that was set down.
    SceneObject& exit_place = object(a, "hp_exit_pos", &parked);
    // The hull's box reaches 1.2 to the side, so at 3 the body appears 1.8 clear of it.
    exit_place.transform.set_local_position({-kHelicopterDoorSide, 0, 0});
    g.hp_exit_pos = Object(exit_place);
    // Appended, so its index depends on what is already in the list; entry 0 is the place of the
    // on-foot body.
    g.activeplayer.push_back(g.helicopter_model);
}

// Needs the four cars in `g.cars` already, because both components take a copy of that list here
// and would not see a car added later. Record i must describe car i.
void build_garage(Assembly& a, std::vector<Set_Wheels::CarTyreData> tyres, std::vector<Set_Spoiler::CarSpoilerData> spoilers) {
    gameplay&    g      = *a.controller;
    SceneObject& garage = object(a, "garage");
    auto&        wheels = garage.add<Set_Wheels>();
    wheels.cars         = std::move(tyres);
    wheels.activeplayer = g.cars;
    auto& spoiler        = garage.add<Set_Spoiler>();
    spoiler.cars         = std::move(spoilers);
    spoiler.activeplayer = g.cars;
    a.require_all("Set_Wheels", "activeplayer", wheels.activeplayer, 4);
    a.require_all("Set_Spoiler", "activeplayer", spoiler.activeplayer, 4);
}

}  // namespace

std::shared_ptr<engine::Material> player_car_paint(int car) {
    // The mask wraps the colour but not the name: car 4 would get the first colour under the name
    // "car_paint_4".
    return paint("car_paint_" + std::to_string(car), kCarColours[car & 3]);
}

void build_player_vehicles(Assembly& a) {
    gameplay&                                g = *a.controller;
    // Sized before the loop so that each build_car call fills its own slot by reference and the
    // vectors do not grow meanwhile.
    std::vector<Set_Wheels::CarTyreData>     tyres(4);
    std::vector<Set_Spoiler::CarSpoilerData> spoilers(4);
    for (int i = 0; i < 4; ++i) build_car(a, i, tyres[std::size_t(i)], spoilers[std::size_t(i)]);
    g.bike  = Object(build_two_wheeler(a, "bike", "bike_spawn", {0.85f, 0.1f, 0.1f, 1}, 18));
    g.cycle = Object(build_two_wheeler(a, "cycle", "cycle_spawn", {0.1f, 0.6f, 0.9f, 1}, 8));
    build_helicopters(a);
    build_garage(a, std::move(tyres), std::move(spoilers));

    g.carSpawnPoint1 = Object(placement(a, "carSpawnPoint1", a.place("car_spawn"), a.heading("car_spawn")));
    g.traffic_cube   = Object(object(a, "traffic_cube"));
    part(*g.traffic_cube, "beacon", engine::PrimitiveShape::cube, paint("traffic_cube", {1, 0.5f, 0, 1}), {0, 3, 0}, {0.3f, 0.3f, 0.3f});

    a.require_all("gameplay", "cars", g.cars, 4);
    a.require_all("gameplay", "Car_Door", g.Car_Door, 4);
    a.require_all("gameplay", "playeridle", g.playeridle, 4);
    a.require_all("gameplay", "Playergetin", g.Playergetin, 4);
    a.require_all("gameplay", "Playergetexit", g.Playergetexit, 4);
    a.require_all("gameplay", "Playerpositiongetin", g.Playerpositiongetin, 4);
    a.require_all("gameplay", "Playerpositionexit", g.Playerpositionexit, 4);
    a.require_all("gameplay", "carenterCamera", g.carenterCamera, 4);
    a.require_all("gameplay", "playerpos", g.playerpos, 4);
    a.require_all("gameplay", "gamestart_pos", g.gamestart_pos, 4);
    // The first pair fixes the element type and the short braces after it follow, so a field of
    // another type needs its own call. Pointers are paired with the names so that the controller's
    // own fields are passed on, not copies.
    for (auto [name, ref] : {std::pair{"bike", &g.bike}, {"cycle", &g.cycle}, {"helecopter", &g.helecopter},
                             {"helicopter_model", &g.helicopter_model}, {"helicopter_dummy", &g.helicopter_dummy},
                             {"hp_exit_pos", &g.hp_exit_pos}, {"carSpawnPoint1", &g.carSpawnPoint1},
                             {"traffic_cube", &g.traffic_cube}})
        a.require("gameplay", name, *ref);
}

}  // namespace scenes::city_play
