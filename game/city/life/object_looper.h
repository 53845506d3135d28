#pragma once
// Shows one object of a group at a time, cycling through the group in order, each for
// `toggleSpeed` seconds of game time, from the start of its object until StopLoop() or until its
// object is deactivated.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

class ObjectLooper : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> objectsToLoop;    // the group, in showing order
    float                                         toggleSpeed = 1;  // seconds each object is shown

private:
    int  currentIndex = 0;      // the next object to show
    bool isLooping    = false;  // the cycle runs

public:
    void on_start() override;

    engine::Routine LoopObjects();
    // Ends the cycle; the object shown last stays shown.
    void StopLoop();

    bool looping() const { return isLooping; }

private:
    void show_only(std::size_t index);
};
