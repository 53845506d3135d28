/*
 * Runs a takeover through the states of phase_: on_foot, entering, driving, exiting and back to
 * on_foot. The search in each update fills nearestCar and car_no, which the enter press uses to
 * pick a template. The press stores the copy in currentRccCar and starts the entry routine; only
 * the end of that routine lets ExitCar act. ExitCar starts a second routine, which destroys the
 * copy and clears currentRccCar, and that makes the next takeover possible. Both routines test
 * their references again after a wait, because the copy can disappear meanwhile.
 */
#include "game/city/life/car_swap_manager.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "engine/core/app_statics.h"
#include "engine/core/log.h"
#include "engine/media/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/skinned_renderer.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/life/population_manager.h"
#include "kits/minimap/minimap_camera.h"
#include "kits/minimap/minimap_renderer.h"
#include "kits/minimap/minimap_route.h"
#include "kits/vehicle/car_controller.h"

engine::Ref<CarSwapManager> CarSwapManager::instance;

namespace {

engine::AppStatic reset_car_swap_manager_instance{[] { CarSwapManager::instance = {}; }};

// The traffic tags in the order they are compared; the position is the car number.
constexpr std::array<std::string_view, CarSwapManager::kCarNumbers> kTrafficTags = {
    "TrafficCar",   "TrafficCar1",  "TrafficCar2",  "TrafficCar3",  "TrafficCar4",  "TrafficCar5",
    "TrafficCar6",  "TrafficCar7",  "TrafficCar8",  "TrafficCar9",  "TrafficCar10", "TrafficCar11",
    "TrafficCar12", "TrafficCar13", "TrafficCar14", "TrafficCar15", "TrafficCar16", "TrafficCar17",
};

constexpr float  kCopyRise          = 0.5f;  // the copy stands this far above the traffic car
constexpr int    kEntryChildren     = 4;     // children 1-4 play the entry
constexpr float  kEntrySeconds      = 5;
constexpr int    kFirstBodyRenderer = 1;     // the body's children 1-10 carry its skinned meshes
constexpr int    kLastBodyRenderer  = 10;
constexpr float  kRestingDrag       = 500;   // stops the abandoned car
constexpr int    kExitMarker        = 6;     // the player is placed beside this child
constexpr double kExitFirstWait     = 4;
constexpr double kExitSecondWait    = 2;
constexpr float  kExitSideOffset    = 1.9f;  // to the marker's left
constexpr float  kExitRise          = 0.1f;

}  // namespace

// Compares whole tags, so "TrafficCar12" gives 12 and is not taken for "TrafficCar1".
// "TrafficCar18" gives -1.
int CarSwapManager::car_number_of_tag(std::string_view tag) {
    for (int i = 0; i < kCarNumbers; ++i)
        if (tag == kTrafficTags[static_cast<std::size_t>(i)]) return i;
    return -1;
}

void CarSwapManager::on_create() { instance = this; }

// The search runs first so that the button shows this frame's result. During a takeover the search
// goes on, but the button stays hidden.
void CarSwapManager::on_update() {
    FindNearestTrafficCar();
    show(enterCarButton, nearestCar && !currentRccCar);
}

void CarSwapManager::on_disable() { show(enterCarButton, false); }

// car_no keeps its old value when nothing is found, so it describes a car within reach only while
// nearestCar is set.
void CarSwapManager::FindNearestTrafficCar() {
    const engine::Vec3 centre = transform().position();
    const auto found = engine::physics(engine()).overlap_sphere(centre, detectionRadius, carLayer);
    nearestCar.reset();
    float best = std::numeric_limits<float>::infinity();
    for (engine::Collider* collider : found) {
        // The tag is read from the object that holds the collider; a collider on an untagged child
        // of a traffic car is passed over.
        engine::SceneObject& car    = collider->object();
        const int            number = car_number_of_tag(car.tag);
        if (number < 0) continue;
        // The distance goes to the object's position, not to its surface. With a radius of 1.5, a
        // car whose position is 2.4 away still counts if its collider reaches into the sphere.
        const float d = engine::distance(centre, car.transform.position());
        // The strict comparison keeps the first car reported when two are equally far away.
        if (d < best) {
            best       = d;
            nearestCar = car;
            car_no     = number;
        }
    }
}

void CarSwapManager::OnEnterCarButtonPressed() {
    // One takeover at a time: a second copy would leave the first one without an owner.
    if (!nearestCar || currentRccCar) return;
    // Tested before anything is changed, so a refusal leaves the player visible and the traffic
    // car in place. Car number 17 needs a list of at least 18 templates.
    const bool has_template = car_no >= 0 && car_no < static_cast<int>(rccCarPrefab.size()) &&
                              rccCarPrefab[static_cast<std::size_t>(car_no)];
    if (!has_template) {
        engine::log_error("CarSwapManager: rccCarPrefab has no template for car number " + std::to_string(car_no) +
                          "; the takeover is refused");
        return;
    }
    engine::SceneObject& traffic_car = *nearestCar;
    // Only the meshes are hidden here; the body object itself stays active until the entry has
    // ended.
    set_player_renderers(false);
    const engine::Vec3 at = traffic_car.transform.position() + engine::kUp * kCopyRise;
    engine::SceneObject& copy =
        engine().instantiate(rccCarPrefab[static_cast<std::size_t>(car_no)], at, traffic_car.transform.rotation());
    currentRccCar = copy;
    copy.set_active(true);
    traffic_car.set_active(false);
    nearestCar.reset();
    show(jutnps, false);
    set_children_active(copy, 1, kEntryChildren, true);
    phase_ = Phase::entering;
    start_routine(DisableChildrenAfterDelay(copy, kEntryChildren, kEntrySeconds), "DisableChildrenAfterDelay");
    show(enterCarButton, false);
    show(exitCarButton, true);
}

// parent is passed by value because the routine outlives the call that starts it and needs a
// reference of its own.
engine::Routine CarSwapManager::DisableChildrenAfterDelay(Object parent, int childCount, float delay) {
    co_await engine::seconds(delay);
    if (!parent) {
        // If currentRccCar is set although this copy is gone, it refers to another car, whose
        // takeover now owns phase_.
        if (!currentRccCar) phase_ = Phase::on_foot;  // the copy went away during its entry
        co_return;
    }
    // With childCount 4 this switches off children 1 to 3; child 4 stays on for the drive.
    set_children_active(*parent, 1, childCount - 1, false);
    // The copy is inactive while the animator of child 0 is disabled, and comes back without that
    // animator running.
    parent->set_active(false);
    if (parent->child_count() > 0)
        if (auto* animator = parent->child(0).get<engine::Animator>()) animator->set_enabled(false);
    parent->set_active(true);
    show(rccCamera, true);
    show(rccCanvas, true);
    show(playerToDisable, false);
    // The cube takes its local offset from the copy here. ExitCar detaches it again, keeping its
    // world placement, before the copy is destroyed.
    if (gameplay::Instance && gameplay::Instance->traffic_cube && currentRccCar)
        gameplay::Instance->traffic_cube->set_parent(currentRccCar.get(), false);
    phase_ = Phase::driving;
}

void CarSwapManager::ExitCar() {
    if (phase_ != Phase::driving) return;
    if (gameplay::Instance && gameplay::Instance->traffic_cube)
        gameplay::Instance->traffic_cube->set_parent(nullptr, true);
    // The body returns before the test for a lost copy, so the player is visible again even when
    // there is no car left to leave.
    set_player_renderers(true);
    show(playerToDisable, true);
    if (!currentRccCar) {
        phase_ = Phase::on_foot;
        return;
    }
    engine::SceneObject& car = *currentRccCar;
    if (car.child_count() >= 2)
        if (auto* animator = car.child(0).get<engine::Animator>(); animator && exitanim) {
            // The exit controller goes in before the animator is enabled, so that it does not
            // resume with the entry's controller.
            animator->set_controller(exitanim);
            animator->set_enabled(true);
        }
    show(rccCamera, false);
    show(rccCanvas, false);
    if (auto* controller = car.get<kits::vehicle::CarController>()) controller->engine_running = false;
    if (auto* body = car.get<engine::RigidBody>()) body->drag = kRestingDrag;
    // Children 3 to 6 play the exit. The routine switches 4 to 6 off again after its first wait,
    // while child 3 stays on until the copy is destroyed.
    set_children_active(car, 3, 6, true);
    phase_ = Phase::exiting;
    start_routine(HandleExitSequence(), "HandleExitSequence");
}

engine::Routine CarSwapManager::HandleExitSequence() {
    co_await engine::seconds(kExitFirstWait);
    if (currentRccCar) set_children_active(*currentRccCar, 4, 6, false);
    // The marker is child 6, so the copy needs at least 7 children; with fewer, the player stays
    // where the body was. The marker has just been switched off, but its transform can still be
    // read.
    if (currentRccCar && currentRccCar->child_count() > kExitMarker && playerToDisable) {
        const engine::Transform& marker = currentRccCar->child(kExitMarker).transform;
        // With the marker at (10, 0, 5) and its right along +x, the player lands at (8.1, 0.1, 5).
        playerToDisable->transform.set_position(marker.position() - marker.right() * kExitSideOffset +
                                                engine::kUp * kExitRise);
        playerToDisable->transform.set_rotation(marker.rotation());
        playerToDisable->set_active(true);
    }
    show(jutnps, true);
    co_await engine::seconds(kExitSecondWait);
    // The object is destroyed before the reference is cleared, since the reference is the only
    // handle to it here.
    if (currentRccCar) engine().destroy(*currentRccCar);
    currentRccCar.reset();
    show(exitCarButton, false);
    phase_ = Phase::on_foot;
}

// Each follower is looked up and skipped separately, so a missing route does not keep the
// population from following the car.
void CarSwapManager::minimap_traffic() {
    if (!currentRccCar || !gameplay::Instance) return;
    gameplay& city = *gameplay::Instance;
    if (city.minimap_routes)
        if (auto* route = city.minimap_routes->get<kits::minimap::MinimapRoute>()) route->set_start(currentRccCar);
    if (city.minimap_render) city.minimap_render->show(currentRccCar->get<kits::minimap::MinimapCamera>());
    if (city.Population)
        if (auto* population = city.Population->get<PopulationManager>()) population->player = currentRccCar;
}

void CarSwapManager::set_player_renderers(bool on) {
    if (!playerToDisable) return;
    // Clips the range to the children that exist: 6 children give 1 to 5, and none gives -1, so
    // the loop does not run.
    const int last = std::min<int>(kLastBodyRenderer, static_cast<int>(playerToDisable->child_count()) - 1);
    for (int i = kFirstBodyRenderer; i <= last; ++i)
        if (auto* renderer = playerToDisable->child(static_cast<std::size_t>(i)).get<engine::SkinnedRenderer>())
            renderer->set_enabled(on);
}

void CarSwapManager::show(const Object& target, bool on) {
    if (target) target->set_active(on);
}

// Both ends are included, and indices past the last child are dropped. Only the upper end is
// checked, so first must not be negative.
void CarSwapManager::set_children_active(engine::SceneObject& parent, int first, int last, bool on) {
    const int count = static_cast<int>(parent.child_count());
    for (int i = first; i <= last && i < count; ++i) parent.child(static_cast<std::size_t>(i)).set_active(on);
}
