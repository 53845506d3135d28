/*
 * Lets the player browse cars, buy them and choose the one the city starts with. The static
 * currentPlayer indexes the parallel lists players, _CarStats, CarPrice and CarPrefName, which
 * must keep the same order. Next and Prev move it by one, then refill_stat_bars and TurnOnPlayer
 * redraw everything from it. Ownership, balance and the chosen car are kept in the preferences and
 * read again when needed, so a purchase still counts when the player browses back to that car.
 */
#include "game/frontend/player_selection_controller.h"

#include <limits>
#include <string>

#include "engine/core/app_statics.h"
#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "game/frontend/menu_controller.h"
#include "game/frontend/shown_model.h"
#include "game/common/pref_keys.h"

int                                    PlayerSelectionController::currentPlayer = 0;
engine::Ref<PlayerSelectionController> PlayerSelectionController::Instance;

namespace {

engine::AppStatic reset_statics{[] {
    PlayerSelectionController::currentPlayer = 0;
    PlayerSelectionController::Instance       = {};
}};

constexpr int kOwned = 1;

}  // namespace

void PlayerSelectionController::on_create() { Instance = this; }

void PlayerSelectionController::on_start() {
    if (currentPlayer < 0 || currentPlayer >= car_count()) {
        // The car shown on an earlier visit does not exist in this scene: start from the first.
        engine::log_error("PlayerSelectionController: car " + std::to_string(currentPlayer) +
                          " is not in this scene's list; showing the first car");
        currentPlayer = 0;
    }
    frontend::set_shown(PlayButton, false);
    for (const auto& player : players) frontend::set_shown(player, false);
    refill_stat_bars();
    if (CarPrefName.empty()) {
        engine::log_error("PlayerSelectionController: no ownership keys; set CarPrefName in the scene");
    } else {
        // Has to precede TurnOnPlayer, which reads this key: when car 0 is shown on a first run,
        // it then gets the play button and is stored as kCurrentPlayer.
        engine::prefs().set_int(CarPrefName[0], kOwned);
    }
    TurnOnPlayer(currentPlayer);
}

void PlayerSelectionController::Next() {
    // With five cars, index 4 stops here. An empty list stops as well, since 0 >= -1.
    if (currentPlayer >= car_count() - 1) return;
    currentPlayer += 1;
    refill_stat_bars();
    TurnOnPlayer(currentPlayer);
}

void PlayerSelectionController::Prev() {
    if (currentPlayer <= 0) return;
    currentPlayer -= 1;
    refill_stat_bars();
    TurnOnPlayer(currentPlayer);
}

// The index picks the visible model and the car to store, but ownership and price are looked up
// for currentPlayer. Callers must therefore set currentPlayer first and pass the same value, as
// on_start, Next and Prev do.
void PlayerSelectionController::TurnOnPlayer(int index) {
    const bool owned_car = owned(currentPlayer);
    show_owned_buttons(owned_car);
    for (int i = 0; i < car_count(); ++i) frontend::set_shown(players[i], i == index);
    if (CarPriceText) CarPriceText->text = std::to_string(price_of(currentPlayer));
    // Only an owned car may become the car the city starts with.
    if (owned_car) engine::prefs().set_int(game::keys::kCurrentPlayer, index);
}

// Both checks come before the first write, so a refused purchase leaves the preferences untouched.
// A balance equal to the price is enough: 500 coins buy a car for 500 and leave 0, while 499 open
// NotEnoughMoneyPanel.
void PlayerSelectionController::PurchaseTruck() {
    const int price   = price_of(currentPlayer);
    const int balance = engine::prefs().get_int(game::keys::kUserMoney, 0);
    if (balance < price) {
        frontend::set_shown(NotEnoughMoneyPanel, true);
        engine::log_info("Not able To Buy");
        return;
    }
    // Checked before the coins are taken; without a key there would be nowhere to record the car
    // that was paid for.
    if (currentPlayer >= static_cast<int>(CarPrefName.size())) {
        engine::log_error("PlayerSelectionController: car " + std::to_string(currentPlayer) +
                          " has no ownership key; nothing bought");
        return;
    }
    engine::prefs().set_int(game::keys::kUserMoney, engine::prefs().get_int(game::keys::kUserMoney, 0) - price);
    engine::prefs().set_int(CarPrefName[currentPlayer], kOwned);
    engine::prefs().set_int(game::keys::kCurrentPlayer, currentPlayer);
    // Must follow the balance write, because the menu reads its labels' number back from the
    // preferences.
    update_menu_coins();
    frontend::set_shown(BuyButton, false);
    frontend::set_shown(PlayButton, true);
    frontend::set_shown(congratulationsPanel, true);
}

// Images, stats and tweens are matched by index, and the lists may differ in length. An image
// without a stat keeps its fill, yet its tween in Fillbar is still played.
void PlayerSelectionController::refill_stat_bars() {
    if (currentPlayer < 0 || currentPlayer >= static_cast<int>(_CarStats.size())) {
        engine::log_error("PlayerSelectionController: no stats for car " + std::to_string(currentPlayer));
        return;
    }
    const CarStats& stats = _CarStats[currentPlayer];
    for (int i = 0; i < static_cast<int>(stats.CarStatsFillImg.size()); ++i) {
        if (stats.CarStatsFillImg[i] && i < static_cast<int>(stats.Stats.size())) {
            stats.CarStatsFillImg[i]->set_fill_amount(stats.Stats[i]);
        }
        if (i < static_cast<int>(Fillbar.size()) && Fillbar[i]) Fillbar[i]->play();
    }
}

// A car with no key, or whose key was never written, counts as not owned.
bool PlayerSelectionController::owned(int car) const {
    if (car < 0 || car >= static_cast<int>(CarPrefName.size())) return false;
    return engine::prefs().get_int(CarPrefName[car], 0) == kOwned;
}

int PlayerSelectionController::price_of(int car) const {
    if (car >= 0 && car < static_cast<int>(CarPrice.size())) return CarPrice[car];
    // A car without a price cannot be bought by accident.
    engine::log_error("PlayerSelectionController: car " + std::to_string(car) + " has no price; set CarPrice in the scene");
    return std::numeric_limits<int>::max();
}

void PlayerSelectionController::show_owned_buttons(bool owned_car) {
    frontend::set_shown(PlayButton, owned_car);
    frontend::set_shown(BuyButton, !owned_car);
}

void PlayerSelectionController::update_menu_coins() {
    if (auto menu = MenuController::Instance()) {
        menu->UpdateCoins();
    } else {
        engine::log_error("PlayerSelectionController: no main menu to show the new balance");
    }
}
