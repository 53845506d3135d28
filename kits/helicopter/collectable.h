#pragma once
// A pickup that a helicopter flies through: when a flight controller's body enters the trigger
// on this object, the controller gets `fuel` and `missiles` (each up to its maximum) and the
// pickup is gone, its colliders off and its children hidden. After `respawn_seconds` of game
// time it is back; with 0 it stays gone. Anything else that enters the trigger is ignored.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace kits::helicopter {

class FlightController;

class Collectable : public engine::Component {
public:
    float fuel            = 25;
    int   missiles        = 2;
    float respawn_seconds = 30;
    engine::Event<>       on_collected;   // after each pickup

    void on_trigger_enter(engine::Collider& other) override;
    void on_update() override;

    // Gives the pickup to `by`; false while the pickup is gone.
    bool collect(FlightController& by);
    bool available() const { return available_; }

private:
    void show(bool shown);

    bool   available_ = true;
    double back_at_   = 0;
};

}  // namespace kits::helicopter
