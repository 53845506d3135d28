#pragma once
// Trigger handler on the player's cars: mission target zones (the car is stopped and the enemies
// appear) and mission start zones (the car is slowed while inside). It always acts on the car in
// use, gameplay::Instance->cars[carno], and in the start zones on the takeover car as well.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

class carplayercollision : public engine::Component {
public:
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

private:
    // The mission-4 arrival in a car: cut-scene, then the on-foot body is placed and the enemies
    // appear while the player stays in the car.
    engine::Routine dealy(engine::Ref<engine::SceneObject> zone);
};
