#pragma once
// Garage wheel choice: per car, four wheel positions with one object per wheel set, plus the
// car's stock wheels. Applies the current car's stored set at start and stores each new choice
// under "car_tyre_" + car index. Also sits in the city scene, which dresses the player's car
// through the single instance.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class Set_Wheels : public engine::Component {
public:
    struct CarTyreData {
        std::string                                  CarName;        // not used by code
        std::vector<engine::Ref<engine::SceneObject>> tyre_1_prefab;  // entry k: that wheel of set k
        std::vector<engine::Ref<engine::SceneObject>> tyre_2_prefab;
        std::vector<engine::Ref<engine::SceneObject>> tyre_3_prefab;
        std::vector<engine::Ref<engine::SceneObject>> tyre_4_prefab;
        std::vector<engine::Ref<engine::SceneObject>> tyre_Old;       // stock wheels
    };

    std::vector<CarTyreData>                      cars;
    int                                           currentCarIndex = 0;
    std::vector<engine::Ref<engine::SceneObject>> activeplayer;  // the car models
    static engine::Ref<Set_Wheels>                Instance;

    void on_create() override;
    void on_start() override;
    void on_update() override;

    void SetTyresForCurrentCar(int tyreIndex);
    void SetCurrentCarIndex(int index);
    void UpdateCurrentCarIndex();
    // Shows car `index`'s stored wheel set, storing nothing and leaving the current car as it is
    // (the city dresses every car of its roster so). A car without wheel sets is left alone; a
    // stored set it does not have keeps what it shows, with a warning.
    void ApplySavedTyres(int index);

private:
    void hide_all_wheels(const CarTyreData& car) const;
    void show_wheel_set(const CarTyreData& car, int tyreIndex) const;
};
