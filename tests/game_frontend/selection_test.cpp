// Car selection: the start step, browsing without wrap-around, which button a car shows, the car
// remembered for the city, and buying with enough and too few coins.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/store/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/menu_controller.h"
#include "game/frontend/player_selection_controller.h"
#include "kits/tween/tween.h"
#include "tests/support/fixture.h"

namespace {

using Object = engine::Ref<engine::SceneObject>;

// The scene is built in the constructor but nothing has run yet, so a test can still write
// preferences before start() runs the first frame. From then on the tests drive the selection
// through Next, Prev and PurchaseTruck, and compare three views of the result: the objects shown,
// the stored keys and the static currentPlayer. build() can be called again for a fresh scene
// after a restart or a scene change.
class SelectionTest : public testing_support::EngineTest {
protected:
    PlayerSelectionController* selection = nullptr;
    MenuController*            menu      = nullptr;
    std::vector<Object>        cars;
    std::vector<engine::Image*>       bars;
    std::vector<kits::tween::Tween*>  tweens;
    std::vector<engine::Text*>        coin_labels;
    engine::Text*              price_text = nullptr;

    SelectionTest() { build(); }

    // Three cars costing 0, 500 and 1000 coins, two stat bars, and a menu with three coin labels.
    void build() {
        store().set_int("GamePlayFirstTime", 1);  // the menu grants no first-run coins here
        // build() runs more than once in some tests, and entries left from the earlier scene would
        // point at objects that are gone.
        cars.clear();
        bars.clear();
        tweens.clear();
        coin_labels.clear();
        // The parts are created and connected inside this scope, before a frame runs.
        engine::Engine::BuildScope scope(engine());
        auto& panel = make("PlayersPanel");
        menu        = &make("menu").add<MenuController>();
        for (int i = 0; i < 3; ++i) coin_labels.push_back(&panel.add_child("coins" + std::to_string(i)).add<engine::Text>());
        // All three labels are registered with the menu, so a purchase has to refresh each of them
        // and not just the first.
        for (auto* label : coin_labels) menu->UserMoney.emplace_back(*label);
        selection = &make("selection").add<PlayerSelectionController>();
        for (int i = 0; i < 3; ++i) cars.emplace_back(make("car" + std::to_string(i)));
        for (int i = 0; i < 2; ++i) {
            bars.push_back(&panel.add_child("bar" + std::to_string(i)).add<engine::Image>());
            tweens.push_back(&panel.add_child("grow" + std::to_string(i)).add<kits::tween::Tween>());
            selection->Fillbar.emplace_back(*tweens.back());
        }
        // The cars share the same two bars and differ only in their values: 0.1 and 0.9 for car 0,
        // 0.2 and 0.8 for car 1, 0.3 and 0.7 for car 2. A bar's fill therefore tells whose stats
        // were applied.
        for (int i = 0; i < 3; ++i) {
            selection->_CarStats.push_back({"car", {engine::Ref<engine::Image>(*bars[0]), engine::Ref<engine::Image>(*bars[1])},
                                            {0.1f * (i + 1), 0.9f - 0.1f * i}});
        }
        selection->players     = cars;
        // Prices and ownership keys are matched to players by index, so the three lists must keep
        // the same order and length.
        selection->CarPrice    = {0, 500, 1000};
        selection->CarPrefName = {"OwnCar0", "OwnCar1", "OwnCar2"};
        price_text             = &panel.add_child("price").add<engine::Text>();
        selection->CarPriceText         = engine::Ref<engine::Text>(*price_text);
        selection->PlayButton           = Object(panel.add_child("play"));
        selection->BuyButton            = Object(panel.add_child("buy"));
        selection->NotEnoughMoneyPanel  = Object(make("poor"));
        selection->congratulationsPanel = Object(make("congrats"));
        // Both panels begin hidden, so finding one visible later proves that the purchase opened
        // it.
        selection->NotEnoughMoneyPanel->set_active(false);
        selection->congratulationsPanel->set_active(false);
    }
    // Preferences and currentPlayer must be set before this call when a test wants the start to
    // see them.
    void start() { run_frames(1); }

    engine::Preferences& store() { return engine::prefs(); }
    // An empty reference counts as not shown, and a hidden parent hides the object too.
    bool shown(const Object& o) const { return o && o->active_in_hierarchy(); }
    // Gives the index of the single visible car, -1 when none is visible and -2 when several are.
    // With cars 0 and 1 both visible, found goes from -1 to 0 and then to -2, and stays there, so
    // a car left on by mistake fails the comparison.
    int  shown_car() const {
        int found = -1;
        for (int i = 0; i < static_cast<int>(cars.size()); ++i)
            if (shown(cars[i])) found = found == -1 ? i : -2;
        return found;
    }
    bool play_shown() const { return shown(selection->PlayButton); }
    bool buy_shown() const { return shown(selection->BuyButton); }
    // The -1 default keeps a missing key apart from car 0.
    int  current_player_stored() { return store().get_int("CurrentPlayer", -1); }
};

TEST_F(SelectionTest, StartShowsTheFirstOwnedCarWithItsBarsAndPrice) {
    store().set_int("CurrentPlayer", 2);  // a stored car is not where the selection starts
    start();
    EXPECT_EQ(PlayerSelectionController::Instance.get(), selection);
    EXPECT_EQ(shown_car(), 0);
    // No ownership was stored beforehand, so the start itself must have marked the first car as
    // owned.
    EXPECT_EQ(store().get_int("OwnCar0"), 1);
    EXPECT_EQ(current_player_stored(), 0);
    EXPECT_GT(store().pending_changes(), 0u);  // not flushed
    EXPECT_TRUE(play_shown());
    EXPECT_FALSE(buy_shown());
    EXPECT_EQ(price_text->text, "0");
    EXPECT_FLOAT_EQ(bars[0]->fill_amount(), 0.1f);
    EXPECT_FLOAT_EQ(bars[1]->fill_amount(), 0.9f);
    EXPECT_TRUE(tweens[0]->playing());
    EXPECT_TRUE(tweens[1]->playing());
}

TEST_F(SelectionTest, BrowsingStopsAtBothEndsAndWritesNothingThere) {
    store().set_int("OwnCar1", 1);
    store().set_int("OwnCar2", 1);
    start();
    // Removing the key makes a write visible: if the blocked step stored even the same index
    // again, the key would be back.
    store().delete_key("CurrentPlayer");
    selection->Prev();
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 0);
    EXPECT_FALSE(store().has_key("CurrentPlayer"));

    // Cars 1 and 2 are owned from the outset, so each step also stores the car it reaches.
    selection->Next();
    selection->Next();
    EXPECT_EQ(shown_car(), 2);
    EXPECT_EQ(current_player_stored(), 2);
    EXPECT_EQ(price_text->text, "1000");
    EXPECT_FLOAT_EQ(bars[0]->fill_amount(), 0.3f);
    // The same check at the upper end, where index 2 is the last of three cars.
    store().delete_key("CurrentPlayer");
    selection->Next();
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 2);
    EXPECT_EQ(shown_car(), 2);
    EXPECT_FALSE(store().has_key("CurrentPlayer"));
}

TEST_F(SelectionTest, ACarNotOwnedOffersTheBuyButtonAndIsNotRemembered) {
    start();
    selection->Next();
    EXPECT_EQ(shown_car(), 1);
    EXPECT_EQ(price_text->text, "500");
    // Car 1 has 0.9 - 0.1 * 1 = 0.8 in its second bar.
    EXPECT_FLOAT_EQ(bars[1]->fill_amount(), 0.8f);
    EXPECT_TRUE(buy_shown());
    EXPECT_FALSE(play_shown());
    EXPECT_EQ(current_player_stored(), 0);  // the city still starts with the owned car

    selection->Prev();
    EXPECT_TRUE(play_shown());
    EXPECT_FALSE(buy_shown());
    EXPECT_EQ(current_player_stored(), 0);
}

TEST_F(SelectionTest, BuyingWithTheExactBalanceLeavesNoCoins) {
    // The balance equals the price of car 1, so the price check has to accept equality; 500 - 500
    // leaves 0.
    store().set_int("UserMoney", 500);
    start();
    selection->Next();
    selection->PurchaseTruck();
    EXPECT_EQ(store().get_int("UserMoney", -1), 0);
    EXPECT_EQ(store().get_int("OwnCar1"), 1);
    // Buying stores the car as the current one at once, without another browsing step.
    EXPECT_EQ(current_player_stored(), 1);
    for (auto* label : coin_labels) EXPECT_EQ(label->text, "0");
    EXPECT_FALSE(buy_shown());
    EXPECT_TRUE(play_shown());
    EXPECT_TRUE(shown(selection->congratulationsPanel));
    EXPECT_FALSE(shown(selection->NotEnoughMoneyPanel));

    // once bought, browsing back to it shows it as owned
    selection->Prev();
    selection->Next();
    EXPECT_TRUE(play_shown());
    EXPECT_EQ(current_player_stored(), 1);
}

TEST_F(SelectionTest, TooFewCoinsShowThePanelAndStoreNothing) {
    struct Case {
        bool        absent;
        int         balance;
    };
    // 499 is one coin short of the price of 500, and the second case has no balance key at all,
    // which reads as 0.
    for (const Case& c : {Case{false, 499}, Case{true, 0}}) {
        SCOPED_TRACE(c.balance);
        // Each case needs its own run. The 499 of the first case was set without a flush, so the
        // restart drops it and the second case really finds the key absent; the scene then has to
        // be built anew.
        restart();
        build();
        if (!c.absent) store().set_int("UserMoney", c.balance);
        start();
        selection->Next();
        selection->PurchaseTruck();
        EXPECT_TRUE(shown(selection->NotEnoughMoneyPanel));
        EXPECT_TRUE(logged("Not able To Buy", engine::LogLevel::info));
        // A refused purchase must not create the balance key either, not even with the value 0.
        EXPECT_EQ(store().has_key("UserMoney"), !c.absent);
        EXPECT_EQ(store().get_int("UserMoney"), c.balance);
        EXPECT_FALSE(store().has_key("OwnCar1"));
        EXPECT_EQ(current_player_stored(), 0);
        EXPECT_TRUE(buy_shown());
        EXPECT_FALSE(shown(selection->congratulationsPanel));
    }
}

TEST_F(SelectionTest, TheShownCarSurvivesASceneChangeButNotARestart) {
    store().set_int("OwnCar2", 1);
    start();
    selection->Next();
    selection->Next();
    // The new scene has new objects, so the car can only be carried over by the static
    // currentPlayer; the stored key does not decide where the selection starts, as the first test
    // shows.
    engine().open_empty_scene("MainMenu", 3);
    build();
    start();
    EXPECT_EQ(shown_car(), 2);
    EXPECT_FLOAT_EQ(bars[0]->fill_amount(), 0.3f);  // its own stats
    EXPECT_EQ(current_player_stored(), 2);

    // A restart also resets currentPlayer, which brings the selection back to car 0.
    restart();
    build();
    start();
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 0);
    EXPECT_EQ(shown_car(), 0);
    EXPECT_EQ(current_player_stored(), 0);
}

TEST_F(SelectionTest, AShownCarMissingFromTheSceneFallsBackToTheFirst) {
    // Index 5 lies beyond the three cars, as if a longer list had been browsed in an earlier
    // scene. It is set before start() because the start is what checks it, and the fallback also
    // stores car 0.
    PlayerSelectionController::currentPlayer = 5;
    start();
    EXPECT_TRUE(logged("is not in this scene's list", engine::LogLevel::error));
    EXPECT_EQ(shown_car(), 0);
    EXPECT_EQ(current_player_stored(), 0);
}

}  // namespace
