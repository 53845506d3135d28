#pragma once
// The menu camera's orbit around the shown model: dragging the primary pointer turns it (yaw
// without limit, pitch within limits), otherwise it may turn by itself. No smoothing: the camera
// takes the computed pose every frame.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class GarageCameraOrbit : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;                 // what is orbited; nothing happens while empty
    float                            distance        = 8;    // world units from the target
    float                            xSpeed          = 250;  // yaw factor for dragging
    float                            ySpeed          = 120;  // pitch factor for dragging
    float                            yMinLimit       = 10;   // lowest pitch, degrees
    float                            yMaxLimit       = 70;   // highest pitch, degrees
    float                            autoRotateSpeed = 20;   // degrees per second while not dragging
    bool                             autoRotate      = false;
    float                            smoothTime      = 0.1f; // kept for the scene; not read
private:
    float                            x          = 0;         // current yaw, degrees
    float                            y          = 0;         // current pitch, degrees
    bool                             isDragging = false;
public:
    static engine::Ref<GarageCameraOrbit> Instance;

    void on_create() override;
    void on_start() override;
    void on_late_update() override;

    float yaw() const { return x; }
    float pitch() const { return y; }
    bool  dragging() const { return isDragging; }

private:
    void read_pointer();
    void drag();
    void auto_turn();
    void place_camera();
};
