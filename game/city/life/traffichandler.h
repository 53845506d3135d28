#pragma once
// Replaces the object it sits on with a copy of a playable template when a scene event asks for
// it: the copy stands `spawnYOffset` above this object, turned and scaled like it, and this
// object is hidden.
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

class traffichandler : public engine::Component {
public:
    engine::Engine::Template            playablePrefab;       // what takes this object's place
    static engine::Ref<traffichandler>  instance;             // the last one created
    float                               spawnYOffset = 0.3f;  // height of the copy above this object

    void on_create() override;

    void ActivatePlayable();
};
