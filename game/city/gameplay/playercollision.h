#pragma once
// Trigger handler on the player's on-foot body: boarding zones of the four cars and the parked
// helicopter, the vehicle-choice area, mission start zones, the door zone and mission target
// zones, all told apart by the zone object's tag. Acts through gameplay::Instance; keeps no state.
// A body put away (boarding a car or the helicopter, a cut-scene) leaves its zones without exit
// calls, so the on-foot buttons its zones showed are put away with it; the zones it stands in
// when it comes back call enter again.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

class Playercollision : public engine::Component {
public:
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    void on_disable() override;

private:
    // The mission-4 arrival on foot: cut-scene, then the player is placed and the enemies appear.
    engine::Routine dealy(engine::Ref<engine::SceneObject> zone);
};
