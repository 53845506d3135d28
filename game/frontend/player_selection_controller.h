#pragma once
// The car selection of the main menu: one car model shown at a time with its stat bars and
// price, browsing without wrap-around, buying cars with coins, and remembering the car to start
// the city with. The first car is always owned.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/frontend/car_stats.h"
#include "kits/tween/tween.h"

class PlayerSelectionController : public engine::Component {
public:
    std::vector<CarStats>                         _CarStats;             // one per car, in `players` order
    std::vector<engine::Ref<engine::SceneObject>> players;               // the car models; index = car number
    std::vector<engine::Ref<kits::tween::Tween>>  Fillbar;               // one per stat bar, played on refill
    static int                                    currentPlayer;         // the car shown now; lives for the run
    engine::Ref<engine::SceneObject>              PlayButton;
    std::vector<int>                              CarPrice;              // coins per car
    engine::Ref<engine::Text>                     CarPriceText;
    std::vector<std::string>                      CarPrefName;           // ownership key per car; 1 = owned
    engine::Ref<engine::SceneObject>              BuyButton;             // wired to PurchaseTruck
    engine::Ref<engine::SceneObject>              NotEnoughMoneyPanel;
    engine::Ref<engine::SceneObject>              congratulationsPanel;
    static engine::Ref<PlayerSelectionController> Instance;

    void on_create() override;
    void on_start() override;

    void Next();
    void Prev();
    void TurnOnPlayer(int index);
    void PurchaseTruck();

private:
    int  car_count() const { return static_cast<int>(players.size()); }
    void refill_stat_bars();
    bool owned(int car) const;
    int  price_of(int car) const;
    void show_owned_buttons(bool owned_car);
    void update_menu_coins();
};
