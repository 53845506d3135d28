#pragma once
// Trigger handler on the player's on-foot body: boarding zones of the four cars and the parked
// helicopter, the vehicle-choice area, mission start zones, the door zone and mission target
// zones, all told apart by the zone object's tag. Acts through gameplay::Instance; keeps no state.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

class Playercollision : public engine::Component {
public:
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

private:
    // The mission-4 arrival on foot: cut-scene, then the player is placed and the enemies appear.
    engine::Routine dealy(engine::Ref<engine::SceneObject> zone);
};
