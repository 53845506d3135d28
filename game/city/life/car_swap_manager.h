#pragma once
// Takeover of traffic cars. Each frame it looks for the nearest tagged traffic car within reach
// and offers the enter button; a press hides that traffic car and puts a drivable copy, made from
// the template its tag selects, in its place. The copy plays a 5 s entry before the vehicle
// camera and driving controls take over; the exit button plays a 4 + 2 s exit that puts the player
// back on foot beside the car and removes the copy. While a takeover car exists, the minimap route,
// the minimap camera and the pedestrian population follow it.
//
// The exit button acts only while a takeover car is being driven (after its entry has ended and
// before an exit has started); other presses do nothing, so sequences never overlap.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/media/animation_controller.h"
#include "engine/physics/layer_mask.h"

class CarSwapManager : public engine::Component {
public:
    using Object = engine::Ref<engine::SceneObject>;

    static constexpr int kCarNumbers = 18;  // "TrafficCar" (0) to "TrafficCar17"
    enum class Phase { on_foot, entering, driving, exiting };

    float                                 detectionRadius = 1.5f;  // radius of the search sphere
    engine::LayerMask                     carLayer;                // layers searched for traffic cars
    std::vector<engine::Engine::Template> rccCarPrefab;            // drivable templates by car number
    Object                                enterCarButton;          // the on-screen enter button
    Object                                exitCarButton;           // the on-screen exit button
    Object                                rccCamera;               // the vehicle kit's camera rig
    Object                                rccCanvas;               // the vehicle kit's driving controls
    Object                                playerToDisable;         // the on-foot body; children 1-10 skinned
    Object                                jutnps;                  // the on-foot control rig
    int                                   car_no = 0;              // car number of the last nearest car

private:
    Object nearestCar;  // nearest tagged traffic car of the last search, or none

public:
    Object                                       currentRccCar;  // the takeover car, until its exit ends
    static engine::Ref<CarSwapManager>           instance;       // the single instance
    std::shared_ptr<engine::AnimationController> exitanim;       // given to the copy's child 0 at exit

private:
    Phase phase_ = Phase::on_foot;  // where the takeover stands

public:

    void on_create() override;
    void on_update() override;
    // The body it rides on is put away (boarding, flying): no traffic car can be entered from there.
    void on_disable() override;

    void FindNearestTrafficCar();
    void OnEnterCarButtonPressed();
    void ExitCar();
    engine::Routine DisableChildrenAfterDelay(Object parent, int childCount, float delay);
    engine::Routine HandleExitSequence();
    void minimap_traffic();

    // The car number a traffic tag gives, or -1 for any other tag.
    static int car_number_of_tag(std::string_view tag);

    engine::SceneObject* nearest_car() const { return nearestCar.get(); }
    Phase phase() const { return phase_; }

private:

    void set_player_renderers(bool on);
    void show(const Object& target, bool on);
    static void set_children_active(engine::SceneObject& parent, int first, int last, bool on);
};
