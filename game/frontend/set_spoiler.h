#pragma once
// Garage spoiler choice: per car, the alternative spoiler objects. Applies the current car's
// stored spoiler at start and stores each valid choice under "car_spoiler_" + car index. Also
// sits in the city scene, which dresses the player's car through the single instance.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class Set_Spoiler : public engine::Component {
public:
    struct CarSpoilerData {
        std::string                                   CarName;   // not used by code
        std::vector<engine::Ref<engine::SceneObject>> spoilers;  // entry k: spoiler k
    };

    std::vector<CarSpoilerData>                   cars;
    std::vector<engine::Ref<engine::SceneObject>> activeplayer;  // the car models
    int                                           currentCarIndex = 0;
    static engine::Ref<Set_Spoiler>               Instance;

    void on_create() override;
    void on_start() override;
    void on_update() override;

    void SetSpoilerForCurrentCar(int spoilerIndex);
    // Shows car `index`'s stored spoiler, storing nothing and leaving the current car as it is
    // (the city dresses every car of its roster so). A car without spoilers is left alone; a
    // stored spoiler it does not have keeps what it shows, with a warning.
    void ApplySavedSpoiler(int index);
    bool IsValidCarIndex(int index) const;
    bool IsValidSpoilerIndex(int carIndex, int spoilerIndex) const;
    void UpdateCurrentCarIndex();
};
